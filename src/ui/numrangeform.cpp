/*
 * Lets the user set a game's lowest and highest number in a small fixed-size dialog whose limits
 * come from tNumRangeRules. Each spin box edit goes to the rules, which then set the other box's
 * limits and the two hint labels, and Return or Enter in either box clicks OK. EditNumberRange
 * opens the dialog at the mouse pointer and writes the result back only when the range still holds
 * n numbers.
 */
#include "ui/numrangeform.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TNumRangeForm::TNumRangeForm(int low, int high, int n, int maxHigh, QWidget *parent)
    : QDialog(parent), fRules(low, high, n, maxHigh)
{
    setWindowTitle(tr("Set Number Range"));

    // Each box starts with the rules' range for its side; SpinChanged moves those limits as the
    // values change.
    sbLow = new QSpinBox(this);
    sbLow->setObjectName(QStringLiteral("sbLow"));
    sbLow->setRange(fRules.LowMinimum(), fRules.LowMaximum());
    sbLow->setValue(low);
    sbHigh = new QSpinBox(this);
    sbHigh->setObjectName(QStringLiteral("sbHigh"));
    sbHigh->setRange(fRules.HighMinimum(), fRules.HighMaximum());
    sbHigh->setValue(high);
    // The width fits four digits plus room for the arrows. The filter also goes on the inner line
    // edit, because that is the widget with keyboard focus while typing.
    for (QSpinBox *box : {sbLow, sbHigh}) {
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
        box->installEventFilter(this);
        box->findChild<QLineEdit *>()->installEventFilter(this);
    }

    lbLowest = new QLabel(fRules.LowestText(), this);
    lbLowest->setObjectName(QStringLiteral("lbLowest"));
    lbHighest = new QLabel(fRules.HighestText(), this);
    lbHighest->setObjectName(QStringLiteral("lbHighest"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Lowest Number:"), this), 0, 0);
    grid->addWidget(sbLow, 0, 1);
    grid->addWidget(lbLowest, 0, 2);
    grid->addWidget(new QLabel(tr("Highest Number:"), this), 1, 0);
    grid->addWidget(sbHigh, 1, 1);
    grid->addWidget(lbHighest, 1, 2);

    btnOK = new QPushButton(tr("OK"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    // With no auto-default button, Return is left to eventFilter, which clicks OK itself.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(sbLow, &QSpinBox::textChanged, this, &TNumRangeForm::SpinChanged);
    connect(sbHigh, &QSpinBox::textChanged, this, &TNumRangeForm::SpinChanged);
}

void TNumRangeForm::SpinChanged()
{
    // Setting a limit can clamp a value and emit textChanged again; the flag stops that nested
    // call from running the rules a second time.
    if (fUpdating)
        return;
    fUpdating = true;
    // cleanText is the box's text without prefix or suffix, so the rules get the number as typed.
    fRules.Changed(sbLow->cleanText(), sbHigh->cleanText());
    // Widening first keeps the spin boxes from clamping a value the rules still allow.
    sbLow->setMaximum(fRules.LowMaximum());
    sbHigh->setMinimum(fRules.HighMinimum());
    lbLowest->setText(fRules.LowestText());
    lbHighest->setText(fRules.HighestText());
    fUpdating = false;
}

bool TNumRangeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed so the box never sees it; every other event takes the normal
            // path.
            btnOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditNumberRange(int &low, int &high, int n, int maxHigh, QWidget *parent)
{
    TNumRangeForm form(low, high, n, maxHigh, parent);
    form.adjustSize();
    form.move(QCursor::pos());
    if (form.exec() != QDialog::Accepted)
        return false;
    // The spin boxes hold what the user sees; the rules only keep the limits.
    const int newLow = form.sbLow->value();
    // A high above maxHigh is cut to maxHigh first. Example: n = 6, low 10 and high 14 make 14 -
    // 10 + 1 = 5 numbers, so low and high keep their old values, yet the function still returns
    // true because OK was pressed.
    const int newHigh = std::min(form.sbHigh->value(), maxHigh);
    if (newHigh - newLow + 1 >= n) {
        low = newLow;
        high = newHigh;
    }
    return true;
}
