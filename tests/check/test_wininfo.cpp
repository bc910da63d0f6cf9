// Win information: the guarantee table of a full wheel, its spin rules and the total's words.
#include "check/wininfo.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The data rows only ("6 | 1 24 90 80 15"), each label trimmed.
QStringList Rows(const tWinInfo &info)
{
    QStringList rows;
    const std::vector<QStringList> table = info.Table();
    for (size_t r = 1; r < table.size(); ++r) {
        QStringList cells = table[r];
        const QString label = cells.takeFirst().trimmed();
        rows << label + QStringLiteral(" | ") + cells.join(QLatin1Char(' '));
    }
    return rows;
}

tWinInfo WithRight(int k, int n, int p, int r)
{
    tWinInfo info(k, n, p);
    while (info.PowerRight() > r)
        info.PowerRightDown();
    return info;
}

TEST(WinInfo, TablesOfKnownWheels)
{
    struct Case {
        const char *name;
        tWinInfo info;
        QStringList headings;
        QStringList rows;
    };
    const Case cases[] = {
        {"6 of 10",
         tWinInfo(6, 10, 0),
         {"Correct", "Match 6 ", "Match 5 ", "Match 4 ", "Match 3 ", "Match 2 "},
         {"6 | 1 24 90 80 15", "5 | - 5 50 100 50", "4 | - - 15 80 90", "3 | - - - 35 105", "2 | - - - - 70"}},
        {"6 of 10, the power number drawn",
         WithRight(6, 10, 1, 1),
         {},
         {"6 | 1 20 60 40 5", "5 | - 5 40 60 20", "4 | - - 15 60 45", "3 | - - - 35 70", "2 | - - - - 70"}},
        {"6 of 10, the power number not drawn",
         WithRight(6, 10, 1, 0),
         {},
         {"6 | -  -  -  -  - ", "5 | - 1 20 60 40", "4 | - - 5 40 60", "3 | - - - 15 60", "2 | - - - - 35"}},
        {"6 of 7: nothing below 5 matches",
         tWinInfo(6, 7, 0),
         {},
         {"6 | 1 6 0 0 0", "5 | - 2 5 0 0", "4 | - - 3 4 0", "3 | - - - 4 3", "2 | - - - - 5"}},
        {"10 of 12",
         tWinInfo(10, 12, 0),
         {"Correct", "Match 10 ", "Match 9 ", "Match 8 ", "Match 7 ", "Match 6 "},
         {"10 | 1 20 45 0 0", "9 | - 3 27 36 0", "8 | - - 6 32 28", "7 | - - - 10 35", "6 | - - - - 15"}},
        {"5 of 8",
         tWinInfo(5, 8, 0),
         {"Correct", "Match 5 ", "Match 4 ", "Match 3 ", "Match 2 "},
         {"5 | 1 15 30 10", "4 | - 4 24 24", "3 | - - 10 30", "2 | - - - 20"}},
    };
    for (const Case &c : cases) {
        if (!c.headings.isEmpty()) {
            EXPECT_EQ(c.info.Table()[0], c.headings) << c.name;
        }
        EXPECT_EQ(Rows(c.info), c.rows) << c.name;
        // Every row that can happen adds up to the wheel's tickets.
        for (int r = 1; r <= c.info.Rows(); ++r) {
            if (c.info.Cell(r, c.info.Columns()) == QStringLiteral("- "))
                continue;
            const int h = c.info.Pick() - r + 1;
            int64_t sum = 0;
            for (int v = 0; v <= h; ++v)
                sum += c.info.Count(v, h);
            EXPECT_EQ(sum, c.info.Total()) << c.name << " row " << h;
        }
    }
}

TEST(WinInfo, RowLabelsHaveABlankBelowTen)
{
    const tWinInfo info(10, 12, 0);
    EXPECT_EQ(info.RowLabel(1), QStringLiteral("10"));
    EXPECT_EQ(info.RowLabel(2), QStringLiteral(" 9"));
}

TEST(WinInfo, TotalHasWordsOnlyAboveOneThousand)
{
    EXPECT_EQ(tWinInfo::TotalText(1000), QStringLiteral("Total Combinations: 1,000"));
    EXPECT_EQ(tWinInfo(6, 10, 0).TotalText(), QStringLiteral("Total Combinations: 210"));
    EXPECT_EQ(tWinInfo(4, 14, 0).TotalText(), QStringLiteral("Total Combinations: 1,001 (1.0 Thousand)"));
    EXPECT_EQ(tWinInfo(6, 13, 0).TotalText(), QStringLiteral("Total Combinations: 1,716 (1.7 Thousand)"));
    EXPECT_EQ(tWinInfo(6, 10, 1).WheelName().left(11), QStringLiteral("Full Wheel "));
    EXPECT_EQ(tWinInfo(6, 10, 0).PrintTitle(), QStringLiteral("Pick-6 Wheel with 10 Numbers"));
    EXPECT_EQ(WithRight(6, 10, 2, 1).PrintTitle(),
              QStringLiteral("Pick-6 Wheel with 10 Numbers and 1 of 2 Power Numbers"));
}

TEST(WinInfo, SpinRules)
{
    struct Case {
        const char *name;
        int k, n, p;
        std::function<void(tWinInfo &)> spin;
        int ek, en, ep, er;
    };
    const Case cases[] = {
        {"pick up to the number count raises the numbers", 6, 7, 0, [](tWinInfo &w) { w.PickUp(); }, 7, 8, 0, 0},
        {"pick up below the numbers", 6, 10, 0, [](tWinInfo &w) { w.PickUp(); }, 7, 10, 0, 0},
        {"pick stops at 10", 10, 12, 0, [](tWinInfo &w) { w.PickUp(); }, 10, 12, 0, 0},
        {"pick down stops at 3", 3, 10, 0, [](tWinInfo &w) { w.PickDown(); }, 3, 10, 0, 0},
        {"pick down takes power numbers it cannot hold", 6, 10, 4, [](tWinInfo &w) { w.PickDown(); }, 5, 10, 3, 3},
        {"numbers up stops at 99", 6, 99, 0, [](tWinInfo &w) { w.NumbersUp(); }, 6, 99, 0, 0},
        {"numbers down keeps one more than the pick", 6, 7, 0, [](tWinInfo &w) { w.NumbersDown(); }, 6, 7, 0, 0},
        {"numbers down", 6, 10, 0, [](tWinInfo &w) { w.NumbersDown(); }, 6, 9, 0, 0},
        {"power up sets the drawn ones to all", 6, 10, 1,
         [](tWinInfo &w) {
             w.PowerRightDown();
             w.PowerUp();
         },
         6, 10, 2, 2},
        {"power up stops at pick − 2", 4, 10, 2, [](tWinInfo &w) { w.PowerUp(); }, 4, 10, 2, 2},
        {"power up stops at 4", 8, 12, 4, [](tWinInfo &w) { w.PowerUp(); }, 8, 12, 4, 4},
        {"power down lowers the drawn ones with it", 6, 10, 2, [](tWinInfo &w) { w.PowerDown(); }, 6, 10, 1, 1},
        {"power down keeps fewer drawn ones", 6, 10, 2,
         [](tWinInfo &w) {
             w.PowerRightDown();
             w.PowerRightDown();
             w.PowerDown();
         },
         6, 10, 1, 0},
        {"drawn power numbers stay within the power numbers", 6, 10, 1,
         [](tWinInfo &w) {
             w.PowerRightUp();
             w.PowerRightDown();
             w.PowerRightDown();
         },
         6, 10, 1, 0},
    };
    for (const Case &c : cases) {
        tWinInfo info(c.k, c.n, c.p);
        c.spin(info);
        EXPECT_EQ(info.Pick(), c.ek) << c.name;
        EXPECT_EQ(info.Numbers(), c.en) << c.name;
        EXPECT_EQ(info.Power(), c.ep) << c.name;
        EXPECT_EQ(info.PowerRight(), c.er) << c.name;
        EXPECT_EQ(info.PowerRightVisible(), c.ep > 0) << c.name;
    }
}

} // namespace
