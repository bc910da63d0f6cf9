// The win check without its window: the entry boxes' key rules, the tally with its prize rule
// and the results text, and the winning tickets found on demand, each against a plain walk
// through the wheel.
#include "check/wincheckentry.h"
#include "check/wincheckresult.h"
#include "check/winners.h"

#include "base/davutils_numbers.h"
#include "base/davutils_text.h"
#include "core/filteredwheel.h"
#include "support/wheel_fixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// ---------------------------------------------------------------------------------------------
// Entry boxes
// ---------------------------------------------------------------------------------------------

TEST(WinCheckEntry, KeySequences)
{
    struct Case {
        const char *keys;
        const char *text;
        const char *set; // ascending
        int top = 49;
    } cases[] = {
        {"5-", "05", "5"},
        {"5 7,12.3/", "05-07-12-03", "3,5,7,12"},
        {"0506", "05-06", "5,6"},
        {"12-77", "12", "12"},           // 77 above the top: both digits and the "-" go
        {"12-77", "12-77", "12,77", 99}, // within the top of range it stays
        {"12-12", "12", "12"},           // already in the box
        {"--5", "5", ""},                // "-" at the start or after "-" is dropped
        {"5--", "05", "5"},
        {"1a2", "12", "12"}, // other keys are dropped
        {"12\b", "1", ""},   // Backspace after a number takes it out of the set
        {"12\b3", "13", "13"},
        {"05-5-", "05", "5"}, // a padded number is checked as well
        {"99", "", "", 49},
    };
    for (const Case &c : cases) {
        tWinCheckEntry entry(c.top);
        entry.Keys(tEntryBox::Winning, QString::fromLatin1(c.keys));
        EXPECT_EQ(entry.Text(tEntryBox::Winning), QString::fromLatin1(c.text)) << c.keys;
        QStringList set;
        for (uint8_t n : entry.Set(tEntryBox::Winning).Sorted())
            set << QString::number(n);
        EXPECT_EQ(set.join(u','), QString::fromLatin1(c.set)) << c.keys;
    }
}

TEST(WinCheckEntry, FullBoxTakesOnlyBackspace)
{
    tWinCheckEntry entry(99);
    entry.Keys(tEntryBox::Bonus, QStringLiteral("01020304"));
    EXPECT_EQ(entry.Text(tEntryBox::Bonus), QStringLiteral("01-02-03-04"));
    entry.Keys(tEntryBox::Bonus, QStringLiteral("5-6"));
    EXPECT_EQ(entry.Text(tEntryBox::Bonus), QStringLiteral("01-02-03-04"));
    EXPECT_EQ(entry.BonusCount(), 4);
    entry.Keys(tEntryBox::Bonus, QStringLiteral("\b5"));
    EXPECT_EQ(entry.Text(tEntryBox::Bonus), QStringLiteral("01-02-03-05"));

    QString keys;
    for (int n = 1; n <= 23; ++n)
        keys += TwoDigitText(n);
    entry.Keys(tEntryBox::Winning, keys);
    EXPECT_EQ(entry.WinningCount(), 22);
    EXPECT_EQ(entry.Text(tEntryBox::Winning).size(), 3 * 22 - 1);
}

TEST(WinCheckEntry, BoxesKeepTheirNumbersApart)
{
    tWinCheckEntry entry(49);
    entry.Keys(tEntryBox::Bonus, QStringLiteral("0709"));
    // A winning number that was a bonus number leaves the bonus box.
    entry.Keys(tEntryBox::Winning, QStringLiteral("0107"));
    EXPECT_EQ(entry.Text(tEntryBox::Bonus), QStringLiteral("09"));
    EXPECT_EQ(entry.CountText(), QStringLiteral("2/1"));
    // A bonus number that is a winning number is refused.
    entry.Keys(tEntryBox::Bonus, QStringLiteral("01"));
    EXPECT_EQ(entry.Text(tEntryBox::Bonus), QStringLiteral("09"));
}

TEST(WinCheckEntry, EnterSortsBothBoxesAndMovesOn)
{
    tWinCheckEntry entry(49);
    entry.Keys(tEntryBox::Bonus, QStringLiteral("30"));
    EXPECT_EQ(entry.Keys(tEntryBox::Winning, QStringLiteral("33-4-12\r")), tEntryAction::FocusBonus);
    EXPECT_EQ(entry.Text(tEntryBox::Winning), QStringLiteral("04-12-33"));
    EXPECT_EQ(entry.Keys(tEntryBox::Bonus, QStringLiteral("1\r")), tEntryAction::CheckNow);
    EXPECT_EQ(entry.Text(tEntryBox::Bonus), QStringLiteral("01-30"));
    EXPECT_EQ(entry.CountText(), QStringLiteral("3/2"));
}

TEST(WinCheckEntry, TypingInsideTheText)
{
    tWinCheckEntry entry(49);
    entry.Keys(tEntryBox::Winning, QStringLiteral("1234"));
    entry.SetCaret(tEntryBox::Winning, 3); // before "3"
    entry.Key(tEntryBox::Winning, u'4');   // typed over
    EXPECT_EQ(entry.Text(tEntryBox::Winning), QStringLiteral("12-44"));
    entry.SetCaret(tEntryBox::Winning, 4);
    entry.Key(tEntryBox::Winning, u'9'); // 49 completes and stays
    EXPECT_EQ(entry.Text(tEntryBox::Winning), QStringLiteral("12-49"));
    EXPECT_TRUE(entry.Set(tEntryBox::Winning).Has(49));
}

// ---------------------------------------------------------------------------------------------
// The tally and the results text
// ---------------------------------------------------------------------------------------------

tPrizeSettings Prizes(int bonusToUse, std::initializer_list<std::pair<int, int>> categories)
{
    tPrizeSettings s;
    s.BonusToUse = uint8_t(bonusToUse);
    for (auto [m, b] : categories)
        SetPrizeEnabled(s, m, b);
    return s;
}

// The check as a walk through every combination.
tMatchTally WalkTally(tFilteredWheel wheel, const tWinCheckNumbers &numbers, const tPrizeSettings &prizes)
{
    tMatchTally tally;
    if (numbers.Main.empty())
        return tally;
    tPositions combination{};
    for (int64_t g = 1; g <= wheel.CombinationCount(); ++g) {
        wheel.GetCombination(combination, g);
        const int m = CountCommonBytes(combination.data(), wheel.Pick(), numbers.Main.data(), int(numbers.Main.size()));
        int n = CountCommonBytes(combination.data(), wheel.Pick(), numbers.Bonus.data(), int(numbers.Bonus.size()));
        if (!PrizeEnabled(prizes, m, n))
            n = 0;
        ++tally.Cell(m, n);
    }
    return tally;
}

std::vector<uint8_t> Draw(std::mt19937 &rng, int count, int high, std::vector<uint8_t> avoid = {})
{
    std::vector<uint8_t> out;
    std::uniform_int_distribution<int> pick(1, high);
    while (int(out.size()) < count) {
        const uint8_t v = uint8_t(pick(rng));
        if (std::find(out.begin(), out.end(), v) == out.end()
            && std::find(avoid.begin(), avoid.end(), v) == avoid.end())
            out.push_back(v);
    }
    return out;
}

tPrizeSettings RandomPrizes(std::mt19937 &rng)
{
    tPrizeSettings s;
    s.BonusToUse = 2;
    for (auto &set : s.PrizeSets)
        set = uint32_t(rng()) & 0x7FF;
    return s;
}

// Small wheels: full, with power numbers, and filtered (kept ranks in no particular order).
std::vector<tFilteredWheel> SmallWheels()
{
    std::vector<tFilteredWheel> wheels;
    wheels.emplace_back(SequentialWheel(6, 12, 0, 20));
    wheels.emplace_back(SequentialWheel(5, 11, 2, 20, 3));
    wheels.emplace_back(SequentialWheel(3, 9, 1, 20));
    tFilteredWheel filtered(SequentialWheel(6, 10, 0, 20, 5));
    filtered.SetKeptRanks({210, 1, 17, 100, 99, 5, 150, 2});
    tFilterRecord record;
    filtered.SetFilterRecords({record});
    wheels.push_back(filtered);
    return wheels;
}

TEST(WinCheckTally, EqualsThePlainWalkWithItsPrizeRule)
{
    std::mt19937 rng(7);
    for (const tFilteredWheel &wheel : SmallWheels()) {
        const tMatchEngine engine(wheel);
        for (int round = 0; round < 60; ++round) {
            tWinCheckNumbers numbers;
            numbers.Main = Draw(rng, 1 + round % 8, 20);
            numbers.Bonus = Draw(rng, round % 3, 20, numbers.Main);
            const tPrizeSettings prizes = round % 4 == 0 ? DefaultPrizes(wheel.Pick(), 1) : RandomPrizes(rng);
            ASSERT_EQ(WinCheckTally(engine, numbers, prizes), WalkTally(wheel, numbers, prizes))
                << wheel.Description().toStdString() << " round " << round;
        }
    }
}

TEST(WinCheckResult, LinesAsTheMemoShowsThem)
{
    // Pick 6 of 1 … 10; drawn 1 2 3 4 5 11 + bonus 6: 5 of the wheel's numbers and the bonus.
    const tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    const tMatchEngine engine(wheel);
    tWinCheckNumbers numbers{{1, 2, 3, 4, 5, 11}, {6}, false};
    const tPrizeSettings prizes = Prizes(1, {{5, 0}, {5, 1}});
    const tMatchTally tally = WinCheckTally(engine, numbers, prizes);
    // 5 + 1: only 1 2 3 4 5 6. 5 + 0: 1 2 3 4 5 with one of 7 … 10. 4 + 1 is no prize: counted in 4 + 0, not shown.
    EXPECT_EQ(tally.At(5, 1), 1);
    EXPECT_EQ(tally.At(5, 0), 4);
    EXPECT_EQ(tally.At(4, 1), 0);
    const QStringList lines = WinCheckResultLines(wheel.Def(), numbers, tally, prizes);
    const QStringList expected{
        QStringLiteral("You Matched 5 numbers and 1 bonus number."),
        QString(),
        QStringLiteral("Matched:"),
        QStringLiteral("    5 and 0 Bonus:     4 times"),
        QStringLiteral("    5 and 1 Bonus:     1 time"),
        QString(),
        QStringLiteral("Winning tickets:     5"),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(IsCountLine(lines, 3));
    EXPECT_FALSE(IsCountLine(lines, 6)); // the total is not split
}

TEST(WinCheckResult, SummaryPowerLineAndTails)
{
    struct Case {
        const char *name;
        tWheelDef def;
        tWinCheckNumbers numbers;
        QStringList head; // the lines before "Matched:"
        QString firstCategory;
    } cases[] = {
        {"no bonus: no tail",
         SequentialWheel(6, 8, 0, 49),
         {{1, 20, 30, 40, 41, 42}, {}, false},
         {QStringLiteral("You Matched 1 number.")},
         QStringLiteral("    6:     0 times")},
        {"nothing matched",
         SequentialWheel(6, 8, 0, 49),
         {{20, 30}, {31}, false},
         {QStringLiteral("None of your Numbers Matched")},
         QStringLiteral("    2 and 0 Bonus:     0 times")},
        {"power numbers",
         SequentialWheel(5, 7, 2, 49),
         {{1, 3, 4, 20, 21}, {}, false},
         {QStringLiteral("You Matched 3 numbers."), QStringLiteral("You matched 1 of 2 Power Numbers")},
         QStringLiteral("    5:     0 times")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tFilteredWheel wheel(c.def);
        const tPrizeSettings prizes = Prizes(1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
        const QStringList lines =
            WinCheckResultLines(c.def, c.numbers, WinCheckTally(tMatchEngine(wheel), c.numbers, prizes), prizes);
        EXPECT_EQ(lines.mid(0, c.head.size()), c.head);
        const qsizetype matched = lines.indexOf(QStringLiteral("Matched:"));
        ASSERT_GT(matched, 0);
        EXPECT_EQ(lines[matched + 1], c.firstCategory);
        // The total sums the listed lines.
        int64_t sum = 0;
        for (qsizetype i = matched + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
            sum += StrToIntLoose(lines[i].mid(lines[i].indexOf(u':') + 1));
        EXPECT_EQ(lines.last(), QStringLiteral("Winning tickets: %1").arg(QString::number(sum).rightJustified(5)));
    }
}

// ---------------------------------------------------------------------------------------------
// Winning tickets found on demand
// ---------------------------------------------------------------------------------------------

std::vector<tWinnerRow> WalkWinners(tFilteredWheel wheel, const std::vector<uint8_t> &winning,
                                    const std::vector<uint8_t> &bonus, const tPrizeSettings &prizes)
{
    std::vector<tWinnerRow> rows;
    tPositions combination{};
    for (int64_t g = 1; g <= wheel.CombinationCount(); ++g) {
        wheel.GetCombination(combination, g);
        const int m = CountCommonBytes(combination.data(), wheel.Pick(), winning.data(), int(winning.size()));
        const int b = CountCommonBytes(combination.data(), wheel.Pick(), bonus.data(), int(bonus.size()));
        if (PrizeEnabled(prizes, m, 0) || (b > 0 && PrizeEnabled(prizes, m, b))) {
            tWinnerRow row;
            row.Ticket = g;
            row.Main = m;
            row.Bonus = b;
            row.Pick = wheel.Pick();
            std::copy_n(combination.begin(), wheel.Pick(), row.Numbers.begin());
            rows.push_back(row);
        }
    }
    return rows;
}

TEST(WinnerList, EveryRowEqualsThePlainWalk)
{
    std::mt19937 rng(11);
    for (const tFilteredWheel &wheel : SmallWheels()) {
        for (int round = 0; round < 40; ++round) {
            const std::vector<uint8_t> winning = Draw(rng, 1 + round % 7, 20);
            const std::vector<uint8_t> bonus = Draw(rng, round % 3, 20, winning);
            const tPrizeSettings prizes = RandomPrizes(rng);
            const std::vector<tWinnerRow> expected = WalkWinners(wheel, winning, bonus, prizes);
            const tWinnerList list(wheel, winning, bonus, prizes);
            ASSERT_EQ(list.Count(), int64_t(expected.size())) << wheel.Description().toStdString() << " " << round;
            for (size_t i = 0; i < expected.size(); ++i) {
                const tWinnerRow row = list.Row(int64_t(i + 1));
                ASSERT_EQ(row.Ticket, expected[i].Ticket) << round << " row " << i + 1;
                ASSERT_EQ(row.MatchValue(), expected[i].MatchValue());
                ASSERT_EQ(row.Numbers, expected[i].Numbers);
            }
        }
    }
}

TEST(WinnerList, BonusMatchesShowEvenWhenOnlyTheirNoBonusCategoryPays)
{
    const tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49));
    // 1 2 3 4 win, 5 is the bonus number: 1 2 3 4 5 x matches 4 + 1.
    const std::vector<uint8_t> winning{1, 2, 3, 4}, bonus{5};
    const tWinnerList only40(wheel, winning, bonus, Prizes(1, {{4, 0}}));
    ASSERT_GT(only40.Count(), 0);
    EXPECT_EQ(only40.Row(1).Main, 4);
    EXPECT_EQ(only40.Row(1).Bonus, 1);
    EXPECT_EQ(only40.Row(1).MatchValue(), 4 + 65536);
    EXPECT_EQ(tWinnerList(wheel, winning, bonus, Prizes(1, {{5, 0}, {4, 2}})).Count(), 0);
    EXPECT_THROW(only40.Row(0), std::out_of_range);
    EXPECT_THROW(only40.Row(only40.Count() + 1), std::out_of_range);
}

// The finding under UBSan: a crafted wheel's number 200 read past the 104 flags of the drawn
// numbers (winners.cpp:68). Numbers 104 … 207 read the bonus flags, so a wheel of such numbers
// won on bonus numbers it never held. Readers refuse such wheels; the list itself is safe too.
TEST(WinnerList, NumbersOutsideTheFlagsMatchNothing)
{
    tWheelDef def = SequentialWheel(3, 5, 0, 99, 104); // 104 … 108
    def.Numbers[5] = 200;
    // Nothing of the wheel is drawn: no ticket matches a main number.
    const tWinnerList list(def, {}, {1, 2, 3, 4, 96}, {0, 1, 2, 3, 4, 5, 6, 7}, Prizes(0, {{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(WinnerList, LargestFullWheelCountsAndReachesItsLastRow)
{
    // 6 of 49: 260,624 tickets match 3 or more of six drawn numbers.
    const tFilteredWheel lotto(SequentialWheel(6, 49, 0, 49));
    const tWinnerList list(lotto, {1, 2, 3, 4, 5, 6}, {}, Prizes(0, {{3, 0}, {4, 0}, {5, 0}, {6, 0}}));
    EXPECT_EQ(list.Count(), 260624);
    EXPECT_EQ(list.Row(1).Ticket, 1);
    const tWinnerRow last = list.Row(list.Count());
    EXPECT_EQ(last.Main, 3);
    EXPECT_EQ((std::array<uint8_t, 3>{last.Numbers[0], last.Numbers[1], last.Numbers[2]}),
              (std::array<uint8_t, 3>{4, 5, 6}));
    EXPECT_EQ(last.Numbers[5], 49);

    // The largest wheel the program makes, pick 6 of 99: 1,120,529,256 tickets, all winners when
    // 0 and 1 matches pay.
    const tFilteredWheel huge(SequentialWheel(6, 99, 0, 99));
    ASSERT_EQ(huge.CombinationCount(), 1120529256);
    const tWinnerList all(huge, {50}, {}, Prizes(0, {{0, 0}, {1, 0}}));
    EXPECT_EQ(all.Count(), 1120529256);
    EXPECT_EQ(all.Row(all.Count()).Ticket, 1120529256);
    EXPECT_EQ(all.Row(123456789).Ticket, 123456789);
}

TEST(CellMarkup, PiecesOfACombinationCell)
{
    tWinnerRow row;
    row.Pick = 3;
    row.Numbers = {1, 7, 12};
    const QString markup = WinnerCombinationMarkup(row, {1}, {7});
    EXPECT_EQ(markup,
              QStringLiteral("<b>01</b>-<font color=\"clblue\"><B>07</font></B>-<font color=\"clblack\">12</font>"));
    const std::vector<tCellPiece> pieces = ParseCellMarkup(markup);
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].Text, QStringLiteral("01"));
    EXPECT_TRUE(pieces[0].Bold);
    EXPECT_FALSE(pieces[0].Color.has_value());
    EXPECT_EQ(pieces[2].Text, QStringLiteral("07"));
    EXPECT_TRUE(pieces[2].Bold);
    EXPECT_EQ(pieces[2].Color, std::optional<uint32_t>(0xFF0000u)); // blue, 0x00BBGGRR
    EXPECT_EQ(pieces[4].Text, QStringLiteral("12"));
    EXPECT_FALSE(pieces[4].Bold);
    EXPECT_EQ(StripTags(markup), QStringLiteral("01-07-12"));
}

} // namespace
