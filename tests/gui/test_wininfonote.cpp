// Win Information never shows a wheel's figures under another wheel's name, and its headings
// are not cut.
#include "support/wheel_fixtures.h"
#include "ui/wininfoform.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The spins, the name and the figures are always of one wheel, the one shown; the note says
// which wheel was asked for and that the nearest one stands in.
TEST(WinInfoNote, AWheelWithMorePowerNumbersThanShownIsSaidAndTheSpinsShowTheWheelShown)
{
    TWinInfoForm form(SequentialWheel(10, 20, 8, 49), nullptr);
    form.show();
    const QString note = form.lbNotShown->text();
    EXPECT_TRUE(form.lbNotShown->isVisible());
    EXPECT_TRUE(note.contains(QStringLiteral("8 power numbers"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("at most 4"))) << note.toStdString();
    EXPECT_TRUE(note.contains(form.Info().WheelName())) << note.toStdString();

    EXPECT_EQ(form.lbPickSize->text(), QStringLiteral("10"));
    EXPECT_EQ(form.lbNumbers->text(), QStringLiteral("20"));
    EXPECT_EQ(form.lbPowerNrs->text(), QStringLiteral("4"));
    EXPECT_EQ(form.lbPowerNrs->text().toInt(), form.Info().Power());
    EXPECT_EQ(form.lbWheelName->text(), form.Info().WheelName()) << "the name is that of the wheel shown";
    EXPECT_TRUE(form.WinGrid->isVisible());
    EXPECT_TRUE(form.lbTotalComb->isVisible());
    EXPECT_TRUE(form.btnPrint->isEnabled());
    // The note sits beside the spins, above the figures.
    EXPECT_LT(form.lbNotShown->geometry().bottom(), form.WinGrid->geometry().top());

    // A spin leaves the stand-in: the note goes, the spins and name follow the new wheel.
    form.scrbPowerNrsDown->click();
    EXPECT_FALSE(form.lbNotShown->isVisible());
    EXPECT_EQ(form.lbPowerNrs->text(), QStringLiteral("3"));
    EXPECT_EQ(form.lbWheelName->text(), form.Info().WheelName());
}

TEST(WinInfoNote, WheelsItShowsHaveNoNoteAndHeadingsThatFit)
{
    for (const tWheelDef &def :
         {SequentialWheel(6, 10, 0, 49), SequentialWheel(10, 99, 4, 99), SequentialWheel(3, 4, 1, 49)}) {
        TWinInfoForm form(def, nullptr);
        form.show();
        EXPECT_FALSE(form.lbNotShown->isVisible()) << def.Pick;
        ASSERT_TRUE(form.WinGrid->isVisible());
        for (int c = 0; c < form.WinGrid->columnCount(); ++c)
            for (int r = 0; r < form.WinGrid->rowCount(); ++r) {
                const QTableWidgetItem *item = form.WinGrid->item(r, c);
                ASSERT_NE(item, nullptr);
                const QFontMetrics metrics(item->font());
                EXPECT_LT(metrics.horizontalAdvance(item->text()), form.WinGrid->columnWidth(c) - 4)
                    << "pick " << def.Pick << " cell " << r << "," << c << " \"" << item->text().toStdString() << "\"";
            }
    }
}

} // namespace
