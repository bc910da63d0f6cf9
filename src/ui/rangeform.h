#pragma once
// The drawing range dialog: era list, fixed count of latest drawings, starting and ending drawing
// with their dates, and the hide-bonus box. The rules live in tRangeRules; this window shows them
// and forwards every edit.

#include "history/rangerules.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class TRangeForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10125;

    TRangeForm(tQvh &history, int start, bool hideBonus, int end, QWidget *parent = nullptr);
    ~TRangeForm() override;

    const tRangeRules &Rules() const { return *fRules; }

    QTreeWidget *lvLayout = nullptr;
    QLabel *lbDescription = nullptr;
    QCheckBox *cbHideBonus = nullptr;
    QCheckBox *cbFixedRange = nullptr;
    QSpinBox *edFixedRange = nullptr;
    QSpinBox *edStart = nullptr;
    QSpinBox *edStop = nullptr;
    QDateEdit *dtStart = nullptr;
    QDateEdit *dtStop = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Show();
    // Runs one edit of the rules unless the window is showing them (its own changes).
    template <typename Edit>
    void Apply(Edit edit);

    std::unique_ptr<tRangeRules> fRules;
    bool fShowing = false;
};

// Shows the dialog; on OK writes the choice back and returns true.
bool ChooseRange(tQvh &history, int &start, bool &hideBonus, int &end, QWidget *parent = nullptr);
