#pragma once
// The small "Set Number Range" dialog: lowest and highest number of the game, kept wide enough
// for the N numbers of the wheel by tNumRangeRules.

#include "ui/pickermodel.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TNumRangeForm : public QDialog
{
    Q_OBJECT
public:
    TNumRangeForm(int low, int high, int n, int maxHigh, QWidget *parent = nullptr);

    const tNumRangeRules &Rules() const { return fRules; }

    QSpinBox *sbLow = nullptr;
    QSpinBox *sbHigh = nullptr;
    QLabel *lbLowest = nullptr;
    QLabel *lbHighest = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SpinChanged();

    tNumRangeRules fRules;
    bool fUpdating = false;
};

// Edits the range; true when closed with OK. low and high change only when the range then holds
// at least n numbers. The dialog opens with its top-left corner at the mouse pointer.
bool EditNumberRange(int &low, int &high, int n, int maxHigh, QWidget *parent = nullptr);
