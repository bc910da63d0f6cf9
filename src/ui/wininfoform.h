#pragma once
// Win information: the guarantees of a full wheel as a table, with spin buttons for pick size,
// numbers, power numbers and power numbers drawn, and a printed copy.

#include "check/wininfo.h"
#include "output/wininforeport.h"
#include "ui/backtestprint.h"

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class tConfigdata;

class TWinInfoForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10050;

    TWinInfoForm(const tWheelDef &def, tConfigdata *config, QWidget *parent = nullptr);

    const tWinInfo &Info() const { return fInfo; }
    // Shows the current figures (after every spin).
    void Recompute();
    void Print();
    // Tests answer the print dialog here.
    void SetPrintDialog(tBacktestPrintDialog dialog) { fPrintDialog = std::move(dialog); }

    QLabel *lbWheelName = nullptr;
    QLabel *lbPickSize = nullptr, *lbNumbers = nullptr, *lbPowerNrs = nullptr, *lbPwrRight = nullptr;
    QLabel *lbPwrRightCaption = nullptr;
    QLabel *lbTotalComb = nullptr;
    // Says when the wheel asked for is beyond what the window shows (more power numbers than
    // it counts) and that the nearest wheel it shows stands in; gone after the first spin.
    QLabel *lbNotShown = nullptr;
    QToolButton *scrBPickSizeUp = nullptr, *scrBPickSizeDown = nullptr;
    QToolButton *scrbNumbersUp = nullptr, *scrbNumbersDown = nullptr;
    QToolButton *scrbPowerNrsUp = nullptr, *scrbPowerNrsDown = nullptr;
    QToolButton *scrbPwrRightUp = nullptr, *scrbPwrRightDown = nullptr;
    QTableWidget *WinGrid = nullptr;
    QMenu *GridMenu = nullptr;
    QPushButton *btnPrint = nullptr, *btnOK = nullptr;

private:
    tWinInfo fInfo;
    tConfigdata *fConfig;
    QString fNotShownText;
    tBacktestPrintDialog fPrintDialog;
};

// Opens the window for a wheel definition, modally.
void ShowWinInformation(const tWheelDef &def, tConfigdata *config, QWidget *parent = nullptr);
