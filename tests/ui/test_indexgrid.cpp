// The full wheel index: shape per pick size, cell texts, counts, colours, hints, the checks of
// Make Wheel, keys, the lock and the column layout; and the table model over it.
#include "ui/indexgrid.h"
#include "ui/indexgridmodel.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

tIndexContext NoHistory()
{
    return tIndexContext{};
}

tIndexContext History(int32_t top, int32_t lastBetsize, const QString &game = QStringLiteral("Lotto 6/49"))
{
    tIndexContext context;
    context.HistoryLoaded = true;
    context.NumberRangeTop = top;
    context.LastBetsize = lastBetsize;
    context.GameName = game;
    return context;
}

// Index row of n numbers.
int RowOf(const tIndexGrid &grid, int n)
{
    return n - grid.Pick();
}

} // namespace

TEST(IndexGrid, ShapeFollowsPickSize)
{
    struct Case {
        int pick, rows, columns, firstNumbers, lastNumbers;
    };
    // rows and columns include the heading row and column.
    const Case cases[] = {{3, 97, 3, 4, 99}, {6, 94, 6, 7, 99}, {9, 91, 9, 10, 99}, {10, 90, 10, 11, 99}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pick);
        tIndexGrid grid(c.pick);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.ColumnCount(), c.columns);
        EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("%1#'s ").arg(c.firstNumbers));
        EXPECT_EQ(grid.CellText(grid.RowCount() - 1, 0), QStringLiteral("%1#'s ").arg(c.lastNumbers));
        EXPECT_EQ(grid.CellText(0, grid.ColumnCount() - 1), QStringLiteral("%1 Power ").arg(std::min(c.pick - 2, 8)));
        EXPECT_EQ(grid.CellCount(grid.RowCount(), 1), 0) << "beyond the last row";
        EXPECT_EQ(grid.CellCount(1, grid.ColumnCount()), 0) << "beyond the last column";
    }
}

TEST(IndexGrid, PickOutsideThreeToTenIsIgnored)
{
    tIndexGrid grid(7);
    EXPECT_FALSE(grid.SetPick(2));
    EXPECT_FALSE(grid.SetPick(11));
    EXPECT_FALSE(grid.SetPick(0));
    EXPECT_EQ(grid.Pick(), 7);
    EXPECT_TRUE(grid.SetPick(10));
    EXPECT_EQ(grid.Pick(), 10);
    EXPECT_EQ(tIndexGrid(1).Pick(), 6) << "a bad start value keeps the default";
}

TEST(IndexGrid, CellTextsAndCounts)
{
    struct Case {
        int pick, row, column;
        const char *text;
        int64_t count;
    };
    const Case cases[] = {
        {6, 0, 0, "Numbers ", 0},
        {6, 0, 1, "No Power ", 0},
        {6, 0, 2, "1 Power ", 0},
        {6, 0, 5, "4 Power ", 0},
        {6, 4, 0, "10#'s ", 0},
        {6, 4, 1, "210 ", 210},
        {6, 4, 3, "70 ", 70}, // 2 power numbers: C(8, 4)
        {6, 4, 5, "15 ", 15}, // 4 power numbers: C(6, 2)
        {6, 43, 1, "13,983,816 ", 13983816},
        {3, 1, 1, "4 ", 4},
        {3, 1, 2, "3 ", 3}, // 4 numbers, 1 power: C(3, 2)
        {3, 96, 1, "156,849 ", 156849},
        {10, 89, 1, "15,579,278,510,796 ", 15579278510796},
        {10, 89, 9, "4,095 ", 4095}, // 8 power numbers: C(91, 2)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pick " << c.pick << " r" << c.row << " c" << c.column);
        tIndexGrid grid(c.pick);
        EXPECT_EQ(grid.CellText(c.row, c.column), QString::fromUtf8(c.text));
        EXPECT_EQ(grid.CellCount(c.row, c.column), c.count);
    }
}

TEST(IndexGrid, LastUsableRowPerPickSize)
{
    struct Case {
        int pick, lastNumbers;
        int64_t lastCount;
    };
    const Case cases[] = {{3, 99, 156849},     {4, 99, 3764376},    {5, 99, 71523144},   {6, 99, 1120529256},
                          {7, 75, 1984829850}, {8, 58, 1916797311}, {9, 49, 2054455634}, {10, 43, 1917334783}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pick);
        tIndexGrid grid(c.pick);
        EXPECT_EQ(tIndexGrid::LastUsableNumbers(c.pick), c.lastNumbers);
        const int row = RowOf(grid, c.lastNumbers);
        EXPECT_EQ(grid.CellCount(row, 1), c.lastCount);
        EXPECT_FALSE(grid.TooBig(row, 1));
        EXPECT_EQ(grid.TextColour(row, 1, NoHistory()), IndexColours::Black);
        EXPECT_EQ(grid.CheckMakeWheel(row, 1, NoHistory()), tMakeWheelCheck::Ok);
        if (c.lastNumbers < 99) {
            EXPECT_TRUE(grid.TooBig(row + 1, 1));
            EXPECT_EQ(grid.TextColour(row + 1, 1, NoHistory()), IndexColours::Grey);
            EXPECT_EQ(grid.SelectedTextColour(row + 1, 1, NoHistory()), IndexColours::Navy);
            EXPECT_EQ(grid.CheckMakeWheel(row + 1, 1, NoHistory()), tMakeWheelCheck::TooLarge);
        }
    }
}

TEST(IndexGrid, HeadingHints)
{
    tIndexGrid grid(10);
    const tIndexContext none = NoHistory();
    EXPECT_EQ(grid.Hint(0, 0, none), QStringLiteral("This column shows how many numbers will be used in your wheel."));
    EXPECT_EQ(grid.Hint(0, 1, none), QStringLiteral("This column shows wheels with NO Power Numbers."));
    EXPECT_EQ(grid.Hint(0, 2, none), QStringLiteral("This column shows wheels with 1 Power Number."));
    EXPECT_EQ(grid.Hint(0, 9, none), QStringLiteral("This column shows wheels with 8 Power Numbers."));
    EXPECT_EQ(grid.Hint(5, 0, none), QStringLiteral("This row shows full wheels using 15 numbers."));
    EXPECT_EQ(grid.Balloon(5, 0, none), grid.Hint(5, 0, none));
}

TEST(IndexGrid, DataCellHintsAndBalloons)
{
    struct Case {
        int pick, numbers, column;
        tIndexContext context;
        const char *hint;
        const char *balloon; // nullptr: same as the hint
    };
    const Case cases[] = {
        {6, 10, 1, NoHistory(), "Click here to make a Pick 6 full wheel using 10 numbers in 210 combinations.",
         nullptr},
        {6, 10, 2, NoHistory(),
         "Click here to make a Pick 6 full wheel using 10 numbers with 1 power number in 126 combinations.", nullptr},
        {6, 10, 3, NoHistory(),
         "Click here to make a Pick 6 full wheel using 10 numbers with 2 power numbers in 70 combinations.", nullptr},
        // Plain digits below a million, a magnitude word from a million on.
        {6, 32, 1, NoHistory(), "Click here to make a Pick 6 full wheel using 32 numbers in 906192 combinations.",
         nullptr},
        {6, 49, 1, NoHistory(), "Click here to make a Pick 6 full wheel using 49 numbers in 14.0 Million combinations.",
         nullptr},
        {10, 99, 1, NoHistory(),
         "A pick 10 full wheel using 99 numbers would require 15.6 Trillion Combinations, which is too big to "
         "actually use. It is shown here only for information.",
         "This wheel is too big to actually use. It is shown here only for information."},
        {10, 99, 2, NoHistory(),
         "A pick 10 full wheel using 99 numbers with 1 power number would require 1.6 Trillion Combinations, "
         "which is too big to actually use. It is shown here only for information.",
         "This wheel is too big to actually use. It is shown here only for information."},
        // Wider than the game: only while a history is loaded.
        {6, 50, 1, History(49, 6),
         "This wheel uses more numbers than can be used with your selected lottery Lotto 6/49.", nullptr},
        {6, 49, 1, History(49, 6),
         "Click here to make a Pick 6 full wheel using 49 numbers in 14.0 Million combinations.", nullptr},
        {6, 50, 1, NoHistory(), "Click here to make a Pick 6 full wheel using 50 numbers in 15.9 Million combinations.",
         nullptr},
        // Too big is tested before too many numbers.
        {10, 99, 1, History(49, 10),
         "A pick 10 full wheel using 99 numbers would require 15.6 Trillion Combinations, which is too big to "
         "actually use. It is shown here only for information.",
         "This wheel is too big to actually use. It is shown here only for information."},
    };
    for (const Case &c : cases) {
        tIndexGrid grid(c.pick);
        const int row = RowOf(grid, c.numbers);
        SCOPED_TRACE(testing::Message() << "pick " << c.pick << " numbers " << c.numbers << " c" << c.column);
        EXPECT_EQ(grid.Hint(row, c.column, c.context), QString::fromUtf8(c.hint));
        EXPECT_EQ(grid.Balloon(row, c.column, c.context), QString::fromUtf8(c.balloon ? c.balloon : c.hint));
    }
}

TEST(IndexGrid, HintCountTextSwitchesToWordsAtOneMillion)
{
    EXPECT_EQ(tIndexGrid::HintCountText(999999), QStringLiteral("999999"));
    EXPECT_EQ(tIndexGrid::HintCountText(1000000), QStringLiteral("1,000.0 Thousand"));
    EXPECT_EQ(tIndexGrid::HintCountText(1000001), QStringLiteral("1.0 Million"));
}

TEST(IndexGrid, GreyAndNavyText)
{
    tIndexGrid grid(6);
    const int row49 = RowOf(grid, 49);
    // No history: nothing is grey for its width, but the selected text turns navy beyond the range top.
    const tIndexContext none = NoHistory(); // range top 99
    EXPECT_EQ(grid.TextColour(row49 + 1, 1, none), IndexColours::Black);
    tIndexContext noHistoryTop49 = NoHistory();
    noHistoryTop49.NumberRangeTop = 49;
    EXPECT_EQ(grid.TextColour(row49 + 1, 1, noHistoryTop49), IndexColours::Black);
    EXPECT_EQ(grid.SelectedTextColour(row49, 1, noHistoryTop49), IndexColours::Black);
    EXPECT_EQ(grid.SelectedTextColour(row49 + 1, 1, noHistoryTop49), IndexColours::Navy);
    EXPECT_EQ(grid.CheckMakeWheel(row49 + 1, 1, noHistoryTop49), tMakeWheelCheck::Ok);

    // A pick-6 game of 49 numbers: 50 numbers and beyond are grey, every column alike.
    const tIndexContext game = History(49, 6);
    for (int column = 1; column < grid.ColumnCount(); ++column) {
        EXPECT_EQ(grid.TextColour(row49, column, game), IndexColours::Black);
        EXPECT_EQ(grid.TextColour(row49 + 1, column, game), IndexColours::Grey);
    }
    // The rule uses the smaller of the shown and the stored pick size.
    const tIndexContext storedPick5 = History(49, 5);
    EXPECT_EQ(grid.TextColour(RowOf(grid, 50), 1, storedPick5), IndexColours::Black);
    EXPECT_EQ(grid.TextColour(RowOf(grid, 51), 1, storedPick5), IndexColours::Grey);
    // Headings are never grey.
    EXPECT_EQ(grid.TextColour(row49 + 1, 0, game), IndexColours::Black);
    EXPECT_EQ(grid.TextColour(0, 1, game), IndexColours::Black);
}

TEST(IndexGrid, BandsAlternate)
{
    EXPECT_NE(tIndexGrid::BandColour(1), tIndexGrid::BandColour(2));
    EXPECT_EQ(tIndexGrid::BandColour(2), tIndexGrid::BandColour(4));
    EXPECT_EQ(tIndexGrid::BandColour(2), IndexColours::Band);
    EXPECT_EQ(tIndexGrid::BandColour(1), IndexColours::White);
}

TEST(IndexGrid, MakeWheelChecks)
{
    struct Case {
        int pick, numbers, column;
        tIndexContext context;
        tMakeWheelCheck check;
    };
    const Case cases[] = {
        {6, 10, 1, NoHistory(), tMakeWheelCheck::Ok},
        {10, 44, 1, NoHistory(), tMakeWheelCheck::TooLarge},
        {10, 44, 2, NoHistory(), tMakeWheelCheck::Ok}, // one power number: C(43, 9)
        {6, 50, 1, History(49, 6), tMakeWheelCheck::TooManyNumbers},
        {6, 49, 1, History(49, 6), tMakeWheelCheck::Ok},
        {10, 99, 1, History(49, 10), tMakeWheelCheck::TooLarge},
        {6, 99, 1, NoHistory(), tMakeWheelCheck::Ok},
    };
    for (const Case &c : cases) {
        tIndexGrid grid(c.pick);
        SCOPED_TRACE(testing::Message() << "pick " << c.pick << " numbers " << c.numbers << " c" << c.column);
        EXPECT_EQ(grid.CheckMakeWheel(RowOf(grid, c.numbers), c.column, c.context), c.check);
    }
    tIndexGrid grid(6);
    EXPECT_EQ(grid.TooManyNumbersMessage(RowOf(grid, 52), History(49, 6)),
              QStringLiteral("This wheel uses 52 numbers. Your chosen lottery file only uses 49 numbers. If you "
                             "really want to wheel 52 numbers, choose a different lottery or select NO LOTTERY."));
    EXPECT_EQ(tIndexGrid::TooLargeTitle(), QStringLiteral("Wheel Too Large"));
}

TEST(IndexGrid, WheelDefOfCell)
{
    tIndexGrid grid(6);
    const tWheelDef def = grid.WheelDef(4, 3);
    EXPECT_EQ(def.Pick, 6);
    EXPECT_EQ(def.NumberCount, 10);
    EXPECT_EQ(def.PowerCount, 2);
    EXPECT_EQ(def.RangeTop, 0);
    EXPECT_EQ(def.Numbers[0], 0);
    EXPECT_EQ(FullWheelCount(def), grid.CellCount(4, 3));
}

TEST(IndexGrid, KeysSelectPickSizes)
{
    const std::pair<const char *, int> cases[] = {
        {"1", 10}, {"3", 3}, {"4", 4}, {"6", 6},  {"9", 9},    {"0", 0},
        {"2", 0},  {"a", 0}, {"", 0},  {"10", 0}, {"\x1b", 0},
    };
    for (const auto &[key, pick] : cases)
        EXPECT_EQ(tIndexGrid::PickForKey(QString::fromLatin1(key)), pick) << key;
}

TEST(IndexGrid, LockRules)
{
    struct Case {
        bool loaded;
        int gamePick, currentPick, expected;
    };
    const Case cases[] = {
        {false, 5, 6, 0}, // no history: nothing changes
        {true, 6, 6, 0},  // the game already matches
        {true, 5, 6, 5},
        {true, 12, 6, 10}, // wider games are shown at pick 10
    };
    for (const Case &c : cases)
        EXPECT_EQ(tIndexGrid::PickOnLock(c.loaded, c.gamePick, c.currentPick), c.expected)
            << c.loaded << " " << c.gamePick << " " << c.currentPick;
    EXPECT_TRUE(
        tIndexGrid::LockHint(true).startsWith(QStringLiteral("The lotto file and pick size buttons are connected.")));
    EXPECT_TRUE(tIndexGrid::LockHint(false).startsWith(
        QStringLiteral("The lotto file and pick size buttons are NOT connected.")));
    EXPECT_TRUE(tIndexGrid::LockHint(false).contains(QStringLiteral("\r\n\r\nCheck this box")));
}

TEST(IndexGrid, LabelTexts)
{
    EXPECT_EQ(tIndexGrid::PickLabelHint(7), QStringLiteral("Click to select pick-7 full wheels."));
    EXPECT_EQ(tIndexGrid::WheelName(10), QStringLiteral("Pick 10 Full Wheels"));
}

TEST(IndexGrid, LayoutKeepsSevenColumnsAndWidensFewColumns)
{
    // Fixed-pitch stand-in for the grid font: 7 pixels a character.
    const auto width = [](const QString &text) { return int(text.size()) * 7; };
    const int line = 2, padding = 6;
    // Widest count per data column (pick 10, 99 numbers): column 1 "15,579,278,510,796#" (19 chars).
    const int column1 = 19 * 7 + padding;
    const int powerWidth = 7 * 7 + padding; // "8 Power"

    tIndexGrid pick10(10);
    const tIndexLayout wide = pick10.Layout(width, 12, line, padding);
    EXPECT_EQ(wide.RowHeight, 14);
    ASSERT_EQ(wide.ColumnWidths.size(), 10u);
    EXPECT_EQ(wide.ColumnWidths[0], 7 * 7 + padding);
    EXPECT_EQ(wide.ColumnWidths[1], column1);
    EXPECT_EQ(wide.ColumnWidths[9], powerWidth) << "\"4,851#\" is narrower than \"8 Power\"";
    int sum = wide.ColumnWidths[0];
    for (int c = 1; c < 10; ++c)
        sum += wide.ColumnWidths[c] + line;
    EXPECT_EQ(wide.Total, sum);

    tIndexGrid pick3(3);
    const tIndexLayout narrow = pick3.Layout(width, 12, line, padding);
    ASSERT_EQ(narrow.ColumnWidths.size(), 3u);
    // As wide as the first seven columns of the pick-10 grid.
    int seven = wide.ColumnWidths[0];
    for (int c = 1; c <= 6; ++c)
        seven += pick10.Layout(width, 12, line, padding).ColumnWidths[c] + line;
    EXPECT_EQ(narrow.Total, seven);
    // The two data columns share the room evenly.
    const int even = (narrow.Total - narrow.ColumnWidths[0] - line * 3) / 2;
    EXPECT_EQ(narrow.ColumnWidths[1], even);
    EXPECT_EQ(narrow.ColumnWidths[2], even);

    // Pick 7 and up: no widening, the widths are the measured ones.
    tIndexGrid pick7(7);
    const tIndexLayout seven7 = pick7.Layout(width, 12, line, padding);
    EXPECT_EQ(seven7.ColumnWidths[6], wide.ColumnWidths[6]);
}

TEST(IndexGridModel, DataCellsAndHeadings)
{
    tIndexGridModel model;
    ASSERT_TRUE(model.SetPick(3));
    EXPECT_EQ(model.rowCount(), 96);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("No Power "));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("1 Power "));
    EXPECT_EQ(model.headerData(95, Qt::Vertical).toString(), QStringLiteral("99#'s "));
    EXPECT_FALSE(model.headerData(96, Qt::Vertical).isValid());
    EXPECT_EQ(model.CornerText(), QStringLiteral("Numbers "));

    ASSERT_TRUE(model.SetPick(10));
    EXPECT_FALSE(model.SetPick(11));
    EXPECT_EQ(model.Pick(), 10);
    EXPECT_EQ(model.rowCount(), 89);
    EXPECT_EQ(model.columnCount(), 9);
    const QModelIndex last = model.ModelIndexOf(89, 1);
    EXPECT_EQ(last.data().toString(), QStringLiteral("15,579,278,510,796 "));
    EXPECT_EQ(last.data(tIndexGridModel::CountRole).toLongLong(), 15579278510796LL);
    EXPECT_EQ(last.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_EQ(last.data(tIndexGridModel::SelectedTextColourRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_TRUE(last.data(Qt::ToolTipRole).toString().contains(QStringLiteral("15.6 Trillion Combinations")));
    EXPECT_EQ(last.data(tIndexGridModel::BalloonRole).toString(),
              QStringLiteral("This wheel is too big to actually use. It is shown here only for information."));
    const auto alignment = Qt::Alignment(last.data(Qt::TextAlignmentRole).toInt());
    EXPECT_TRUE(alignment & Qt::AlignRight);
    EXPECT_TRUE(Qt::Alignment(model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
}

TEST(IndexGridModel, ContextChangesColoursAndHints)
{
    tIndexGridModel model;
    model.SetPick(6);
    const QModelIndex fifty = model.ModelIndexOf(50 - 6, 1);
    EXPECT_EQ(fifty.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    model.SetContext(History(49, 6, QStringLiteral("Florida Lotto")));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(fifty.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_EQ(
        fifty.data(Qt::ToolTipRole).toString(),
        QStringLiteral("This wheel uses more numbers than can be used with your selected lottery Florida Lotto."));
    EXPECT_EQ(model.ModelIndexOf(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 193));
}
