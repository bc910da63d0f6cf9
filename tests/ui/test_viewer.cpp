// The viewer's list logic: scroll arithmetic and the rows of one screen, produced from the wheel's
// cursor, checked against random access at the start, middle and end of the largest wheel.
#include "ui/wheellistmodel.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

#include "support/wheel_fixtures.h"
#include <vector>

namespace {

tWheelDef Def(int pick, int n, int power = 0)
{
    // Every wheel in these tests draws from numbers up to 99.
    return SequentialWheel(pick, n, power, 99);
}

// Every row's numbers and sum must be those of random access to its line.
void ExpectRowsMatchRandomAccess(tFilteredWheel &wheel, const std::vector<tWheelRow> &rows)
{
    // Random access runs on a separate copy, so the expected values do not come from the object
    // that produced the rows. Filler rows hold no line and are skipped.
    tFilteredWheel probe(wheel);
    for (const tWheelRow &row : rows) {
        if (row.IsFiller())
            continue;
        tPositions expected{};
        probe.CombinationAt(row.Line, expected);
        int sum = 0;
        for (int j = 0; j < wheel.Pick(); ++j) {
            EXPECT_EQ(row.Numbers[size_t(j)], expected[size_t(j)]) << "line " << row.Line << " place " << j;
            sum += expected[size_t(j)];
        }
        EXPECT_EQ(row.Sum, sum) << "line " << row.Line;
    }
}

// The number of ways to pick 6 from 99, C(99,6).
constexpr int64_t kLargest = 1120529256; // pick 6 of 99

TEST(WheelScroll, StartMiddleAndEndOfTheLargestWheel)
{
    tFilteredWheel wheel(Def(6, 99));
    tWheelListModel model(wheel);
    ASSERT_EQ(model.Count(), kLargest);
    tWheelScroll &s = model.Scroll();
    // 25 rows are shown. The scroll maximum equals the number of lines.
    s.SetVisibleRows(25);
    EXPECT_EQ(s.Maximum(), kLargest);
    EXPECT_TRUE(s.BarEnabled());

    struct Case {
        int64_t position;
        int64_t firstLine; // shown in the first row
        const char *firstText;
    };
    // Position p puts line p + 1 at the top, up to position count − 25. Any position beyond that
    // still starts at line count − 24, so kLargest − 3 and kLargest both show the last 25 lines.
    const Case cases[] = {
        {0, 1, "01-02-03-04-05-06"},
        {1, 2, "01-02-03-04-05-07"},
        {kLargest / 2, kLargest / 2 + 1, nullptr},
        {kLargest - 25, kLargest - 24, nullptr},
        // Positions past count − L still show the last L lines, never a partly empty page.
        {kLargest - 3, kLargest - 24, nullptr},
        {kLargest, kLargest - 24, nullptr},
    };
    std::vector<tWheelRow> rows;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        s.SetPosition(c.position);
        EXPECT_EQ(s.First() + 1, c.firstLine);
        model.ScreenRows(rows);
        ASSERT_EQ(rows.size(), 25u);
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].Line, c.firstLine + int64_t(r));
        if (c.firstText) {
            EXPECT_EQ(tWheelListModel::CombinationText(rows[0]), QString::fromLatin1(c.firstText));
        }
        ExpectRowsMatchRandomAccess(wheel, rows);
    }
    s.SetPosition(s.Maximum());
    model.ScreenRows(rows);
    // The last line is 94 to 99. Its sum is 94 + 95 + 96 + 97 + 98 + 99 = 579, and the line number
    // is shown with thousands separators and a colon.
    EXPECT_EQ(tWheelListModel::CombinationText(rows.back()), QStringLiteral("94-95-96-97-98-99"));
    EXPECT_EQ(tWheelListModel::SumText(rows.back()), QStringLiteral("(579)"));
    EXPECT_EQ(tWheelListModel::LineText(rows.back().Line), QStringLiteral("1,120,529,256:"));
}

TEST(WheelScroll, LinePageAndWheelRules)
{
    tWheelScroll s;
    s.SetCount(1000);
    s.SetVisibleRows(20);
    struct Case {
        const char *what;
        int64_t from;
        std::function<bool(tWheelScroll &)> step;
        int64_t to;
    };
    // There are 1000 lines and 20 rows shown. A page moves 19 lines, keeping one line of the old
    // page, so 100 goes to 119 or 81. A positive wheel delta scrolls up and a delta of 0 counts as
    // down. Shift makes a notch move one line instead of a page. The maximum is 1000, not 1000 −
    // 20.
    const Case cases[] = {
        {"line up at the top", 0, [](tWheelScroll &x) { return x.LineUp(); }, 0},
        {"line up", 7, [](tWheelScroll &x) { return x.LineUp(); }, 6},
        {"line down", 7, [](tWheelScroll &x) { return x.LineDown(); }, 8},
        {"line down at the maximum", 1000, [](tWheelScroll &x) { return x.LineDown(); }, 1000},
        {"page down keeps one line", 100, [](tWheelScroll &x) { return x.PageDown(); }, 119},
        {"page down near the end stops at the maximum", 990, [](tWheelScroll &x) { return x.PageDown(); }, 1000},
        {"page up keeps one line", 100, [](tWheelScroll &x) { return x.PageUp(); }, 81},
        {"page up near the top stops at 0", 5, [](tWheelScroll &x) { return x.PageUp(); }, 0},
        {"wheel up, no shift: a page", 100, [](tWheelScroll &x) { return x.WheelNotch(120, false); }, 81},
        {"wheel down, no shift: a page", 100, [](tWheelScroll &x) { return x.WheelNotch(-120, false); }, 119},
        {"wheel delta 0 counts as down", 100, [](tWheelScroll &x) { return x.WheelNotch(0, true); }, 101},
        {"shift wheel up: a line", 100, [](tWheelScroll &x) { return x.WheelNotch(120, true); }, 99},
        {"shift wheel down: a line", 100, [](tWheelScroll &x) { return x.WheelNotch(-120, true); }, 101},
        {"thumb beyond the range is clamped", 0, [](tWheelScroll &x) { return x.SetPosition(5000); }, 1000},
        {"thumb below 0 is clamped", 10, [](tWheelScroll &x) { return x.SetPosition(-4); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.SetPosition(c.from);
        const bool changed = c.step(s);
        EXPECT_EQ(s.Position(), c.to);
        // Each step reports true exactly when the position moved.
        EXPECT_EQ(changed, c.from != c.to);
    }
}

TEST(WheelScroll, FewerLinesThanFitDisableTheBarAndFillTheRest)
{
    tFilteredWheel wheel(Def(3, 4)); // 4 lines
    tWheelListModel model(wheel);
    tWheelScroll &s = model.Scroll();
    s.SetVisibleRows(10);
    EXPECT_EQ(s.Maximum(), 10);
    EXPECT_FALSE(s.BarEnabled());
    s.SetPosition(10); // whatever the bar says, line 1 stays on top
    EXPECT_EQ(s.First(), 0);
    std::vector<tWheelRow> rows;
    model.ScreenRows(rows);
    ASSERT_EQ(rows.size(), 10u);
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].IsFiller(), r >= 4) << r;
    // 02-03-04 is the last way to pick 3 of the numbers 1 to 4.
    EXPECT_EQ(tWheelListModel::CombinationText(rows[3]), QStringLiteral("02-03-04"));

    // Exactly as many lines as rows: nothing to scroll either.
    s.SetVisibleRows(4);
    // The bar is enabled only when there are more lines than rows: 4 lines on 4 rows leaves it
    // off, and on 3 rows turns it on.
    EXPECT_FALSE(s.BarEnabled());
    s.SetVisibleRows(3);
    EXPECT_TRUE(s.BarEnabled());
}

TEST(WheelRows, PowerNumbersAndFilteredWheelsFollowTheirOwnOrder)
{
    // Power numbers stand in every line; the list is the full wheel's lexicographic order.
    tWheelDef def = Def(6, 10, 2);
    // Slots 1 to 10 receive 3, 6, …, 30. With 2 power numbers fixed in every line, the other 4 are
    // picked from the remaining 8, giving C(8,4) = 70 lines.
    for (int j = 1; j <= 10; ++j)
        def.Numbers[size_t(j)] = uint8_t(j * 3); // 3, 6, …, 30
    tFilteredWheel power(def);
    tWheelListModel model(power);
    ASSERT_EQ(model.Count(), 70);
    std::vector<tWheelRow> rows;
    model.RowsFrom(60, 10, rows);
    ExpectRowsMatchRandomAccess(power, rows);
    for (const tWheelRow &row : rows) {
        EXPECT_EQ(row.Numbers[0], 3);
        EXPECT_EQ(row.Numbers[1], 6);
    }
    EXPECT_EQ(tWheelListModel::CombinationText(rows.back()), QStringLiteral("03-06-21-24-27-30"));

    // A filtered wheel lists its kept ranks in their order; a screen may start anywhere in it.
    tFilteredWheel filtered(Def(5, 12));
    // Picking 5 from 12 gives 792 combinations, so rank 792 is the last one, 08-09-10-11-12.
    filtered.SetKeptRanks({3, 17, 400, 401, 792});
    tWheelListModel fm(filtered);
    ASSERT_EQ(fm.Count(), 5);
    fm.RowsFrom(2, 4, rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Line, 3);
    EXPECT_EQ(rows[2].Line, 5);
    EXPECT_TRUE(rows[3].IsFiller());
    ExpectRowsMatchRandomAccess(filtered, rows);
    EXPECT_EQ(tWheelListModel::CombinationText(rows[2]), QStringLiteral("08-09-10-11-12"));
}

TEST(WheelHeader, NumbersBreakAfterEvery33)
{
    struct Case {
        int n;
        int lines;
    };
    for (const Case c : {Case{10, 1}, Case{33, 1}, Case{34, 2}, Case{66, 2}, Case{67, 3}, Case{99, 3}}) {
        SCOPED_TRACE(c.n);
        tFilteredWheel wheel(Def(6, c.n));
        tWheelListModel model(wheel);
        EXPECT_EQ(model.HeaderTitle(), QStringLiteral("Your %1 numbers:").arg(c.n));
        EXPECT_EQ(model.HeaderLineCount(), c.lines);
        const QStringList lines = model.HeaderNumbers().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("01-02-03")));
        for (int i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].split(QLatin1Char('-')).size(), 33);
        EXPECT_EQ(lines.back().split(QLatin1Char('-')).last(), QStringLiteral("%1").arg(c.n, 2, 10, QLatin1Char('0')));
    }
    tFilteredWheel wheel(Def(6, 34));
    tWheelListModel model(wheel);
    EXPECT_EQ(model.HeaderNumbers().split(QLatin1Char('\n')).at(1), QStringLiteral("34"));
}

TEST(WheelHeader, ColumnSamples)
{
    tFilteredWheel wheel(Def(6, 49));
    tWheelListModel model(wheel);
    // 13,983,816 is C(49,6), the number of lines in this wheel. The combination sample holds one
    // "99-" per picked number.
    EXPECT_EQ(model.LineColumnSample(), QStringLiteral("9999 13,983,816"));
    EXPECT_EQ(model.CombinationColumnSample(), QStringLiteral("99-99-99-99-99-99-"));
}

} // namespace
