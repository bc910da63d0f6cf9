#pragma once
// The number test window: the picked numbers against every drawing of the range, as a table of
// how many drawings matched none, one, two ... of their main numbers, with a bar picture of the
// same, and a printed report.

#include "check/numbertest.h"
#include "ui/backtestprint.h"
#include "ui/hitcharts.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class tConfigdata;
class tFilteredWheel;
class tQvh;

// The results table, painted.
class tNumberTestPanel : public QWidget
{
    Q_OBJECT
public:
    explicit tNumberTestPanel(QWidget *parent = nullptr);
    void SetTest(const tNumberTest *test);
    int RowHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const tNumberTest *fTest = nullptr;
};

struct tNumberTestContext {
    tConfigdata *settings = nullptr; // print settings, logos; its history when history is null
    tQvh *history = nullptr;
    // The history chooser (see the test drive's).
    std::function<void(QWidget *parent)> chooseHistory;
    tBacktestPrintDialog printDialog;
};

class TNumberTestForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10150;

    // Prepares the window and runs the test.
    TNumberTestForm(const tFilteredWheel &wheel, const tNumberTestContext &context, QWidget *parent = nullptr);
    ~TNumberTestForm() override;

    void RunTest();
    // The history box's button: another history and the test again.
    void ChangeHistory();
    void Print();
    const tNumberTest &Test() const { return *fTest; }
    bool HasResults() const { return fHasResults; }

    QLabel *lbWheelName = nullptr, *lbYourNumbers = nullptr, *lbYourList = nullptr, *lbHistory = nullptr;
    QLineEdit *edSelectedQvh = nullptr;
    QToolButton *BtnSelectQvh = nullptr;
    QLabel *lbDescribe = nullptr;
    tNumberTestPanel *pnResults = nullptr;
    tDistributionChartView *chart = nullptr;
    QPushButton *BtnPrint = nullptr, *btnOK = nullptr;

private:
    const tFilteredWheel &fWheel;
    tNumberTestContext fContext;
    tQvh *fHistory;
    std::unique_ptr<tNumberTest> fTest;
    bool fRunning = false;
    bool fHasResults = false;
};

// Opens the number test for the wheel's numbers, modally.
void NumberTest(const tFilteredWheel &wheel, const tNumberTestContext &context, QWidget *parent = nullptr);
