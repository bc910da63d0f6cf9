// The test drive's results must equal the plain walk: every combination of the wheel fetched in
// order against every drawing of the range, only prize categories counted, in 64 bits.
#include "check/testdrive.h"

#include "check/matchhistory.h"
#include "history/drawimport.h"
#include "history/historywriter.h"
#include "history/qvh.h"
#include "support/game_fixtures.h"
#include "support/prize_fixtures.h"
#include "test_match_support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace matchtest;

namespace {

// A real history built from the bundled results.
std::unique_ptr<tQvh> RealHistory(const char *game)
{
    auto history = std::make_unique<tQvh>();
    EXPECT_TRUE(history->OpenData(BundledHistoryBytes(QLatin1String(game))));
    return history;
}

// The walk: per drawing the text built from prize tallies, and the grand totals.
struct WalkResult {
    std::vector<QString> texts;
    std::map<std::pair<int, int>, int64_t> totals;
    int64_t prizeChecks = 0;
};

WalkResult WalkRange(tFilteredWheel &wheel, const tQvh &history, const tPrizeCategories &prizes)
{
    WalkResult r;
    const int B = history.BonusIncluded();
    const int T = std::min(wheel.Pick(), history.DrawSize());
    for (int d = history.RangeStart(); d <= history.RangeEnd(); ++d) {
        const tDrawingRef ref = history.Drawing(d);
        tDrawn drawn;
        drawn.Main.assign(ref.Numbers(), ref.Numbers() + history.DrawSize());
        drawn.Bonus.assign(ref.Numbers() + history.DrawSize(), ref.Numbers() + history.DrawSize() + B);
        std::map<std::pair<int, int>, int64_t> tally;
        Walk(wheel, drawn, [&](int64_t, int m, int b) {
            if (!prizes.Enabled(m, b))
                return;
            ++tally[{m, b}];
            ++r.totals[{m, b}];
            ++r.prizeChecks;
        });
        QString text;
        for (int j = 0; j <= B; ++j)
            for (int t = T; t >= 0; --t)
                if (tally[{t, j}] > 0)
                    text += QStringLiteral("%1-%2#%3 ")
                                .arg(tally[{t, j}])
                                .arg(t)
                                .arg(j > 0 ? QStringLiteral("+%1B").arg(j) : QString());
        r.texts.push_back(text);
    }
    return r;
}

void ExpectSameAsWalk(tFilteredWheel &wheel, const tQvh &history, const tPrizeCategories &prizes, const char *name)
{
    tTestDrive drive(wheel);
    ASSERT_TRUE(drive.Run(history, prizes)) << name;
    const WalkResult walk = WalkRange(wheel, history, prizes);
    ASSERT_EQ(drive.Count(), history.RangeLength()) << name;
    EXPECT_EQ(drive.First(), history.RangeStart()) << name;
    int winners = 0;
    for (int i = 0; i < drive.Count(); ++i) {
        ASSERT_EQ(drive.Text(i), walk.texts[size_t(i)]) << name << " drawing " << history.RangeStart() + i;
        winners += walk.texts[size_t(i)].isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(int(drive.Winners().size()), winners) << name;
    for (int m = 0; m <= 10; ++m)
        for (int b = 0; b <= 4; ++b) {
            const auto it = walk.totals.find({m, b});
            EXPECT_EQ(drive.Total(m, b), it == walk.totals.end() ? 0 : it->second)
                << name << " (" << m << ", " << b << ")";
        }
    EXPECT_EQ(drive.PrizeChecks(), walk.prizeChecks) << name;
}

TEST(TestDrive, ResultTextListsNoBonusCategoriesFirst)
{
    tMatchTally tally;
    tally.Cell(4, 0) = 3;
    tally.Cell(5, 1) = 1;
    tally.Cell(2, 0) = 40; // not a prize: not listed
    EXPECT_EQ(tTestDrive::ResultText(tally, Pick6Prizes(), 6, 1), QStringLiteral("3-4# 1-5#+1B "));
    // With the bonus numbers left out, bonus categories are not looked at.
    EXPECT_EQ(tTestDrive::ResultText(tally, Pick6Prizes(), 6, 0), QStringLiteral("3-4# "));
    EXPECT_EQ(tTestDrive::ResultText(tMatchTally{}, Pick6Prizes(), 6, 1), QString());
}

TEST(TestDrive, EqualsTheWalkOnRealHistories)
{
    auto lotto = RealHistory("can649");
    auto power = RealHistory("pb5");
    ASSERT_GT(lotto->DrawingCount(), 3000);

    // Lotto 6/49, last 300 drawings, with its bonus number.
    lotto->SetRangeEnd(lotto->DrawingCount());
    lotto->SetRangeStart(-300);
    lotto->SetBonusIncluded(1);
    tFilteredWheel full(MakeDef(6, {3, 7, 11, 19, 23, 27, 31, 38, 42, 46}));
    ExpectSameAsWalk(full, *lotto, Pick6Prizes(), "6/49 full 10");

    tFilteredWheel power6(MakeDef(6, {7, 3, 11, 19, 23, 27, 31, 38, 42, 46, 49}, 1));
    ExpectSameAsWalk(power6, *lotto, Pick6Prizes(), "6/49 one power number");

    // A filtered wheel: every third combination of 6 of 12.
    tFilteredWheel filtered(MakeDef(6, {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45}));
    tCardinalArray kept;
    for (uint32_t r = 1; r <= 924; r += 3)
        kept.push_back(r);
    filtered.SetKeptRanks(kept);
    ExpectSameAsWalk(filtered, *lotto, Pick6Prizes(), "6/49 filtered");

    // Bonus left out: bonus categories stay empty even though they are prizes.
    lotto->SetBonusIncluded(0);
    ExpectSameAsWalk(full, *lotto, Pick6Prizes(), "6/49 without bonus");

    // Powerball, a 10-number pick-5 wheel over the last 500 drawings: the power ball is its own pool.
    power->SetRangeEnd(power->DrawingCount());
    power->SetRangeStart(-500);
    power->SetBonusIncluded(1);
    tPrizeCategories pb;
    for (int m = 0; m <= 5; ++m)
        pb.Enable(m, 1);
    for (int m = 2; m <= 5; ++m)
        pb.Enable(m, 0);
    tFilteredWheel pb10(MakeDef(5, {4, 9, 15, 21, 26, 33, 39, 44, 51, 62}));
    ExpectSameAsWalk(pb10, *power, pb, "Powerball 10 numbers");
}

TEST(TestDrive, AThousandDrawingsOnA1716WheelCheckEveryCombination)
{
    auto lotto = RealHistory("can649");
    lotto->SetRangeEnd(lotto->DrawingCount());
    lotto->SetRangeStart(-1000);
    lotto->SetBonusIncluded(1);
    tFilteredWheel wheel(MakeDef(6, {2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 49}));
    ASSERT_EQ(wheel.CombinationCount(), 1716);
    // Every category a prize: each of the 1,716,000 checks lands in one total.
    tPrizeCategories all;
    for (int m = 0; m <= 6; ++m)
        for (int b = 0; b <= 1; ++b)
            all.Enable(m, b);
    tTestDrive drive(wheel);
    ASSERT_TRUE(drive.Run(*lotto, all));
    EXPECT_EQ(drive.PrizeChecks(), 1716000);
    EXPECT_EQ(int(drive.Winners().size()), 1000);
    ExpectSameAsWalk(wheel, *lotto, Pick6Prizes(), "1716 tickets, pick-6 prizes");
}

TEST(TestDrive, AGameOfFiveMainAndOneBonusMatchesTheSixthNumberAsBonus)
{
    // Drawn: 1 2 3 4 5 + bonus 6; the wheel 1 … 7 holds all six.
    const tDrawn drawn{{1, 2, 3, 4, 5}, {6}};
    const std::vector<tDrawnNumbers> views{drawn.View()};
    tTestDrive drive(MakeDef(6, {1, 2, 3, 4, 5, 6, 7}));
    tPrizeCategories prizes;
    prizes.Enable(5, 1);
    prizes.Enable(5, 0);
    prizes.Enable(4, 1);
    ASSERT_TRUE(drive.Run(views, 1, 5, 1, prizes));
    // Tickets: 1-2-3-4-5-6 (5 + 1), 1-2-3-4-5-7 (5), five of the kind 4 of 1-5 with 6 and 7 (4 + 1).
    EXPECT_EQ(drive.Text(0), QStringLiteral("1-5# 1-5#+1B 5-4#+1B "));
    EXPECT_EQ(drive.TopMatch(), 5);
}

TEST(TestDrive, TotalsPanelRowsAndThePrintedLine)
{
    const tDrawn a{{1, 2, 3, 4, 5, 6}, {7}};
    const tDrawn b{{1, 2, 3, 40, 41, 42}, {43}};
    const tDrawn none{{30, 31, 32, 33, 34, 35}, {36}};
    const std::vector<tDrawnNumbers> views{a.View(), none.View(), b.View()};
    tTestDrive drive(MakeDef(6, {1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(drive.Run(views, 101, 6, 1, Pick6Prizes()));
    EXPECT_EQ(drive.Winners(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(drive.Text(1), QString());

    // Each ticket leaves out one of 1 … 7. Drawing a: one (6, 0) and six (5, 1), the 7 being the
    // bonus. Drawing b: the four tickets that keep 1, 2 and 3 hit (3, 0); the rest hit 2.
    EXPECT_EQ(drive.Text(2), QStringLiteral("4-3# "));
    const std::vector<tTestDriveTotalRow> rows = drive.TotalRows(1);
    QStringList shown;
    for (const tTestDriveTotalRow &r : rows)
        shown << r.Label + QLatin1Char('=') + QString::number(r.Total);
    EXPECT_EQ(shown, (QStringList{"6=1", "5=0", "5 + 1b=6", "4=0", "4 + 1b=0", "3=4", "3 + 1b=0"}))
        << shown.join(u' ').toStdString();
    // The prize settings' own bonus count limits the panel.
    EXPECT_EQ(drive.TotalRows(0).size(), 4u);
    EXPECT_EQ(drive.TotalsLine(), QStringLiteral("1-6# 6-5+b 4-3#"));

    const std::vector<tDrawnNumbers> nothing{none.View()};
    ASSERT_TRUE(drive.Run(nothing, 1, 6, 1, Pick6Prizes()));
    EXPECT_EQ(drive.TotalsLine(), QStringLiteral("No matches"));
    EXPECT_TRUE(drive.Winners().empty());
}

TEST(TestDrive, ACancelledRunKeepsWhatItCounted)
{
    const tDrawn a{{1, 2, 3, 4, 5, 6}, {}};
    const std::vector<tDrawnNumbers> views(5, a.View());
    tTestDrive drive(MakeDef(6, {1, 2, 3, 4, 5, 6, 7}));
    std::vector<int32_t> asked;
    const bool done = drive.Run(views, 1, 6, 0, Pick6Prizes(), [&](int32_t i) {
        asked.push_back(i);
        return i < 2;
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(drive.Cancelled());
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(drive.Count(), 5);
    EXPECT_EQ(drive.Winners(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(drive.Text(3), QString());
    EXPECT_EQ(drive.Total(6, 0), 2);
}

} // namespace
