// The number range dialog: its spin limits follow each other so the range always holds the
// wheel's numbers; OK and Enter accept, Cancel leaves the range alone.

#include "ui/numrangeform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs EditNumberRange and answers its dialog with act.
bool Edit(int &low, int &high, int n, int maxHigh, std::function<void(TNumRangeForm &)> act)
{
    // The zero-delay timer fires only after EditNumberRange below has opened its modal dialog and
    // entered its event loop, so the lambda finds the form as the active modal widget and drives
    // it; each act here ends by accepting or rejecting the dialog, which lets EditNumberRange
    // return.
    QTimer::singleShot(0, [act] {
        auto *form = qobject_cast<TNumRangeForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        act(*form);
    });
    return EditNumberRange(low, high, n, maxHigh);
}

TEST(NumRangeForm, OpensWithLimitsThatKeepNNumbers)
{
    // Arguments are low 1, high 49, a count of 10 and a top of 59: the high spin's minimum is 1 +
    // 10 - 1 = 10 so ten numbers still fit above the low end, and its maximum is the top itself.
    TNumRangeForm form(1, 49, 10, 59);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Set Number Range"));
    EXPECT_EQ(form.sbLow->value(), 1);
    EXPECT_EQ(form.sbLow->minimum(), 0);
    EXPECT_EQ(form.sbLow->maximum(), 39);
    EXPECT_EQ(form.sbHigh->value(), 49);
    EXPECT_EQ(form.sbHigh->minimum(), 10);
    EXPECT_EQ(form.sbHigh->maximum(), 59);
    EXPECT_EQ(form.lbLowest->text(), QStringLiteral("(0 to 39)"));
    EXPECT_EQ(form.lbHighest->text(), QStringLiteral("(10 to 59)"));
}

TEST(NumRangeForm, EachSpinMovesTheOthersLimit)
{
    TNumRangeForm form(1, 49, 10, 99);
    form.sbHigh->setValue(20);
    EXPECT_EQ(form.sbLow->maximum(), 9);
    EXPECT_EQ(form.lbLowest->text(), QStringLiteral("(0 to 9)"));
    form.sbLow->setValue(5);
    // A low of 5 raises the high minimum to 5 + 10 - 1 = 14.
    EXPECT_EQ(form.sbHigh->minimum(), 14);
    EXPECT_EQ(form.lbHighest->text(), QStringLiteral("(14 to 99)"));
    form.sbHigh->setValue(3); // below the minimum: the spin keeps the range wide enough
    EXPECT_EQ(form.sbHigh->value(), 14);
    // 14 - 5 + 1 = 10, exactly the count the form was made with.
    EXPECT_GE(form.sbHigh->value() - form.sbLow->value() + 1, 10);
}

TEST(NumRangeForm, OkWritesTheRangeBackAndCancelDoesNot)
{
    struct Case {
        const char *name;
        std::function<void(TNumRangeForm &)> act;
        bool accepted;
        int low, high;
    };
    // Each case starts from low 1 and high 49 with a count of 6 and a top of 59; after Cancel the
    // values must still be 1 and 49 even though the high spin was moved to 20.
    const Case cases[] = {
        {"ok",
         [](TNumRangeForm &f) {
             f.sbLow->setValue(0);
             f.sbHigh->setValue(35);
             f.btnOK->click();
         },
         true, 0, 35},
        {"enter in a spin edit",
         [](TNumRangeForm &f) {
             f.sbHigh->setValue(40);
             // Return sent to the spin box itself, not to a button, must still accept the dialog;
             // the range then keeps low 1 and takes the new high 40.
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(f.sbHigh, &enter);
         },
         true, 1, 40},
        {"cancel",
         [](TNumRangeForm &f) {
             f.sbHigh->setValue(20);
             f.btnCancel->click();
         },
         false, 1, 49},
        {"ok with the range as it was", [](TNumRangeForm &f) { f.btnOK->click(); }, true, 1, 49},
    };
    for (const Case &c : cases) {
        // Reset for each case, since Edit writes the accepted range back through the references.
        int low = 1, high = 49;
        EXPECT_EQ(Edit(low, high, 6, 59, c.act), c.accepted) << c.name;
        EXPECT_EQ(low, c.low) << c.name;
        EXPECT_EQ(high, c.high) << c.name;
    }
}

} // namespace
