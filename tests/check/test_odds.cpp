// The odds must equal a walk over every drawing of the game with the match engine, in exact
// counts; the random tickets' closed forms must equal a walk over every set of random tickets.
#include "check/odds.h"

#include "check/matchengine.h"
#include "core/filteredwheel.h"
#include "history/gamesfile.h"
#include "support/wheel_fixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Power is set only when powerNumbers is positive, so Game(12, 4, 1, 5) is 4 of 12 plus one power
// number drawn from 5, while Game(20, 5, 1) draws one bonus number from the same 20 main numbers.
tOddsGame Game(int n, int d, int bonus = 0, int powerNumbers = 0)
{
    tOddsGame g;
    g.Numbers = n;
    g.Drawn = d;
    g.Bonus = bonus;
    g.Power = powerNumbers > 0;
    g.PowerNumbers = powerNumbers;
    return g;
}

// Per category: Any counts drawings in which at least one ticket lands in it, Sum the tickets over
// all drawings, and Squares the squares of those per-drawing counts. Best holds one more slot than
// there are categories, for drawings that land in none.
struct tWalk {
    tOddsCount Drawings = 0;
    std::vector<tOddsCount> Any, Best, Sum, Squares;
};

// Visits every increasing subset of 1 … n of the given size, in lexicographic order; for n = 4 and
// size 2 that is {1,2}, {1,3}, {1,4}, {2,3}, {2,4}, {3,4}, six sets as C(4, 2) gives. A size of 0
// visits one empty set, and a size above n visits none.
void EachSubset(int n, int size, const std::function<void(const std::vector<uint8_t> &)> &visit)
{
    std::vector<uint8_t> set;
    std::function<void(int)> step = [&](int from) {
        if (int(set.size()) == size) {
            visit(set);
            return;
        }
        for (int x = from; x <= n; ++x) {
            set.push_back(uint8_t(x));
            step(x + 1);
            set.pop_back();
        }
    };
    step(1);
}

// Every drawing walked: the main numbers, then each bonus number left or each power outcome
// (every ticket plays power numbers 1 … B).
tWalk WalkEveryDrawing(const tFilteredWheel &wheel, const tOddsGame &g, const std::vector<tOddsCategory> &cats)
{
    // One engine serves every drawing; main numbers are tallied by engine.Count, and power
    // outcomes are applied afterwards to the same tally.
    const tMatchEngine engine(wheel);
    tWalk w;
    w.Any.resize(cats.size());
    w.Sum.resize(cats.size());
    w.Squares.resize(cats.size());
    w.Best.resize(cats.size() + 1);
    // In power games the engine sees no bonus numbers, so a category takes the main-only cell and
    // only when its Bonus equals the power match; otherwise the (Main, Bonus) cell is read
    // directly.
    auto add = [&](const tMatchTally &tally, int powerMatch) {
        ++w.Drawings;
        // best starts at the extra slot and drops to the first category holding a ticket, so the
        // order of cats decides which one counts as a drawing's best.
        size_t best = cats.size();
        for (size_t c = 0; c < cats.size(); ++c) {
            int64_t x = 0;
            if (g.Power)
                x = cats[c].Bonus == powerMatch ? tally.At(cats[c].Main, 0) : 0;
            else
                x = tally.At(cats[c].Main, cats[c].Bonus);
            if (x == 0)
                continue;
            w.Any[c] += 1;
            w.Sum[c] += tOddsCount(x);
            // The squares let the caller's variance be checked as Squares over Drawings less the
            // squared mean.
            w.Squares[c] += tOddsCount(x) * tOddsCount(x);
            best = std::min(best, c);
        }
        w.Best[best] += 1;
    };
    EachSubset(g.Numbers, g.Drawn, [&](const std::vector<uint8_t> &main) {
        tDrawnNumbers drawn;
        drawn.Main = main;
        if (g.Power) {
            const tMatchTally tally = engine.Count(drawn);
            // Each subset of g.Bonus power numbers is one outcome, and the match counts how many
            // of them lie in 1 … g.Bonus, the power numbers every ticket plays. In 3/10 + 2/6, the
            // outcome {1, 5} gives a power match of 1.
            EachSubset(g.PowerNumbers, g.Bonus, [&](const std::vector<uint8_t> &power) {
                add(tally, int(std::count_if(power.begin(), power.end(), [&](uint8_t p) { return p <= g.Bonus; })));
            });
        } else if (g.Bonus == 1) {
            // Every number outside the main set becomes the bonus in turn, so 5/20 + bonus walks
            // C(20, 5) × 15 drawings.
            for (int b = 1; b <= g.Numbers; ++b) {
                if (std::find(main.begin(), main.end(), uint8_t(b)) != main.end())
                    continue;
                const uint8_t bonus = uint8_t(b);
                // The span points at the local bonus, which stays alive through the Count call
                // that follows.
                drawn.Bonus = std::span<const uint8_t>(&bonus, 1);
                add(engine.Count(drawn), 0);
            }
        } else {
            add(engine.Count(drawn), 0);
        }
    });
    return w;
}

void ExpectSameAsWalk(const tFilteredWheel &wheel, const tOddsGame &g, const tPrizeSettings &prizes, int threads = 2)
{
    // No amounts and no progress callback; r.Categories then drives the walk, so both sides index
    // categories in the same order.
    const tWheelOddsResult r = tWheelOdds::Compute(wheel, g, prizes, {}, {}, threads);
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    ASSERT_FALSE(r.Categories.empty());
    const tWalk w = WalkEveryDrawing(wheel, g, r.Categories);
    EXPECT_TRUE(r.Drawings == w.Drawings);
    for (size_t c = 0; c < r.Categories.size(); ++c) {
        SCOPED_TRACE(r.Categories[c].Label.toStdString());
        // Counts are compared through their printed text.
        EXPECT_EQ(tWheelOdds::CountText(r.AtLeastOneCount[c]), tWheelOdds::CountText(w.Any[c]));
        EXPECT_EQ(tWheelOdds::CountText(r.TicketSum[c]), tWheelOdds::CountText(w.Sum[c]));
        EXPECT_EQ(tWheelOdds::CountText(r.TicketSquares[c]), tWheelOdds::CountText(w.Squares[c]));
        // Every ticket within the game: the same expectation as random tickets.
        if (r.SameExpectation) {
            // The tolerance scales with the expectation once it exceeds 1, and stays at 1e-12
            // below that.
            EXPECT_NEAR(r.Wheel.Expected[c], r.Random.Expected[c], 1e-12 * std::max(1.0, r.Random.Expected[c]));
        }
    }
    // The bound includes the final slot, for drawings with no prize.
    for (size_t c = 0; c <= r.Categories.size(); ++c)
        EXPECT_EQ(tWheelOdds::CountText(r.BestCount[c]), tWheelOdds::CountText(w.Best[c])) << "best " << c;
}

// A wheel keeping `count` random ranks of a pick-k wheel over the given numbers.
tFilteredWheel RandomWheel(int pick, const std::vector<int> &numbers, int count, unsigned seed)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = int(numbers.size());
    def.Numbers[0] = uint8_t(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        def.Numbers[i + 1] = uint8_t(numbers[i]);
    tFilteredWheel wheel(def);
    // The fixed seed makes each case the same wheel from run to run; the shuffled ranks 1 …
    // FullCount are cut to count and sorted, so the kept ranks go in ascending order.
    std::mt19937 rng(seed);
    std::vector<uint32_t> all(size_t(wheel.FullCount()));
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint32_t(i + 1);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(size_t(count));
    std::sort(all.begin(), all.end());
    wheel.SetKeptRanks(all);
    return wheel;
}

// Inclusive at both ends; first above last gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int x = first; x <= last; ++x)
        v.push_back(x);
    return v;
}

TEST(WheelOdds, FullWheelsInClosedFormEqualTheWalk)
{
    struct Case {
        const char *name;
        tWheelDef def;
        tOddsGame game;
    } cases[] = {
        {"6 of 10 on 6/15", SequentialWheel(6, 10, 0, 15), Game(15, 6)},
        {"6 of 9, 2 power, on 6/15", SequentialWheel(6, 9, 2, 15, 3), Game(15, 6)},
        {"5 of 8 on 5/20 + bonus", SequentialWheel(5, 8, 0, 20, 6), Game(20, 5, 1)},
        {"5 of 8, 1 power, on 5/20 + bonus", SequentialWheel(5, 8, 1, 20), Game(20, 5, 1)},
        {"4 of 7 on 4/12 + 1/5", SequentialWheel(4, 7, 0, 12), Game(12, 4, 1, 5)},
        // Numbers beyond the game never match.
        {"5 of 8 partly outside 5/20 + bonus", SequentialWheel(5, 8, 0, 30, 16), Game(20, 5, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tFilteredWheel wheel(c.def);
        // Compute runs here only to check ClosedForm; ExpectSameAsWalk computes again with its own
        // thread count.
        const tWheelOddsResult r = tWheelOdds::Compute(wheel, c.game, tWheelOdds::DefaultPrizesFor(c.def.Pick, c.game));
        EXPECT_TRUE(r.ClosedForm);
        ExpectSameAsWalk(wheel, c.game, tWheelOdds::DefaultPrizesFor(c.def.Pick, c.game));
    }
}

TEST(WheelOdds, OtherWheelsByEnumerationEqualTheWalk)
{
    // Every category a prize, so that every cell is checked.
    tPrizeSettings all;
    // Every (m, b) with m up to 6 and b up to 1 is enabled.
    all.BonusToUse = 1;
    for (int m = 0; m <= 6; ++m)
        for (int b = 0; b <= 1; ++b)
            SetPrizeEnabled(all, m, b);
    struct Case {
        const char *name;
        tFilteredWheel wheel;
        tOddsGame game;
    } cases[] = {
        {"30 tickets of 6 of 11 on 6/15", RandomWheel(6, Range(3, 13), 30, 1), Game(15, 6)},
        {"every number of 6/15", RandomWheel(6, Range(1, 15), 40, 2), Game(15, 6)},
        {"5 of 12 on 5/20 + bonus", RandomWheel(5, Range(5, 16), 60, 3), Game(20, 5, 1)},
        {"numbers beyond 5/20 + bonus", RandomWheel(5, Range(14, 25), 50, 4), Game(20, 5, 1)},
        {"4 of 9 on 4/12 + 1/5", RandomWheel(4, Range(2, 10), 25, 5), Game(12, 4, 1, 5)},
        {"3 of 8 on 3/10 + 2/6", RandomWheel(3, Range(1, 8), 12, 6), Game(10, 3, 2, 6)},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Power games use their own bonus count; the (m, 2) cells are switched on only for games
        // drawing two or more, of these cases only 3/10 + 2/6.
        tPrizeSettings prizes = all;
        if (c.game.Power)
            prizes.BonusToUse = uint8_t(c.game.Bonus);
        for (int m = 0; m <= 6; ++m)
            SetPrizeEnabled(prizes, m, 2, c.game.Bonus >= 2);
        EXPECT_FALSE(tWheelOdds::Compute(c.wheel, c.game, prizes).ClosedForm);
        // Runs once on one thread with every category a prize, then on two threads with the
        // default prizes.
        ExpectSameAsWalk(c.wheel, c.game, prizes, 1);
        ExpectSameAsWalk(c.wheel, c.game, tWheelOdds::DefaultPrizesFor(c.wheel.Pick(), c.game), 2);
    }
}

TEST(WheelOdds, WideWheelsUseTwoWordMasks)
{
    // 70 numbers take masks of two words; the walk over 3 of 72 stays small.
    const tFilteredWheel wheel = RandomWheel(3, Range(2, 71), 200, 7);
    tPrizeSettings prizes;
    for (int m = 1; m <= 3; ++m)
        SetPrizeEnabled(prizes, m, 0);
    ExpectSameAsWalk(wheel, Game(72, 3), prizes);
}

// The random tickets: every set of n distinct tickets of the field against every drawing.
TEST(WheelOdds, RandomTicketsClosedFormsEqualEverySetOfTickets)
{
    struct Case {
        tOddsGame game;
        int pick;
        int tickets;
    } cases[] = {{Game(7, 3), 3, 3}, {Game(7, 3, 1), 3, 3}, {Game(5, 2, 1, 3), 2, 2}, {Game(8, 3), 2, 4}};
    for (const Case &c : cases) {
        const tOddsGame &g = c.game;
        SCOPED_TRACE(g.RulesText().toStdString());
        // Only r.Random and r.Field are checked here; the wheel itself just fixes pick size and
        // ticket count.
        const tFilteredWheel wheel = RandomWheel(c.pick, Range(1, g.Numbers), c.tickets, 9);
        const tWheelOddsResult r = tWheelOdds::Compute(wheel, g, tWheelOdds::DefaultPrizesFor(c.pick, g));
        ASSERT_TRUE(r.Error.isEmpty());
        const size_t cats = r.Categories.size();
        // The field: main sets as masks, each with every power pick.
        std::vector<std::pair<uint32_t, int>> field;
        EachSubset(g.Numbers, c.pick, [&](const std::vector<uint8_t> &t) {
            // Bit x stands for number x; with at most 10 numbers every mask fits in 32 bits.
            uint32_t mask = 0;
            for (uint8_t x : t)
                mask |= 1u << x;
            // Power games repeat each main set once per power number, so Game(5, 2, 1, 3) with
            // pick 2 has C(5, 2) × 3 = 30 tickets in the field.
            for (int p = 1; p <= (g.Power ? g.PowerNumbers : 1); ++p)
                field.emplace_back(mask, p);
        });
        ASSERT_EQ(tWheelOdds::CountText(r.Field), QString::number(field.size()));
        std::vector<double> any(cats), best(cats + 1), sum(cats), squares(cats);
        double sets = 0;
        std::vector<int> chosen;
        // Chooses field indices in increasing order, so each set of c.tickets distinct tickets is
        // visited once.
        std::function<void(int)> pickSet = [&](int from) {
            if (int(chosen.size()) == c.tickets) {
                sets += 1;
                EachSubset(g.Numbers, g.Drawn, [&](const std::vector<uint8_t> &main) {
                    uint32_t drawn = 0;
                    for (uint8_t x : main)
                        drawn |= 1u << x;
                    auto tally = [&](int bonus, int power, double weight) {
                        std::vector<int> in(cats);
                        for (int i : chosen) {
                            // The main match is the popcount of shared bits; the bonus match is 1
                            // when the ticket's power pick equals the drawn power number, or when
                            // its mask holds the drawn bonus number.
                            const int m = std::popcount(field[size_t(i)].first & drawn);
                            int b = 0;
                            if (g.Power)
                                b = field[size_t(i)].second == power ? 1 : 0;
                            else if (bonus)
                                b = (field[size_t(i)].first >> bonus) & 1;
                            // A ticket whose (m, b) is no category counts nowhere.
                            for (size_t k = 0; k < cats; ++k)
                                if (r.Categories[k].Main == m && r.Categories[k].Bonus == b)
                                    ++in[k];
                        }
                        size_t top = cats;
                        for (size_t k = 0; k < cats; ++k) {
                            any[k] += in[k] > 0 ? weight : 0;
                            sum[k] += weight * in[k];
                            squares[k] += weight * in[k] * in[k];
                            if (in[k] > 0 && top == cats)
                                top = k;
                        }
                        best[top] += weight;
                    };
                    if (g.Power) {
                        // One power number is drawn, each of 1 … PowerNumbers in turn.
                        for (int p = 1; p <= g.PowerNumbers; ++p)
                            tally(0, p, 1);
                    } else if (g.Bonus) {
                        // Only numbers outside the main draw can be the bonus.
                        for (int b = 1; b <= g.Numbers; ++b)
                            if (!((drawn >> b) & 1))
                                tally(b, 0, 1);
                    } else {
                        tally(0, 0, 1);
                    }
                });
                return;
            }
            for (int i = from; i < int(field.size()); ++i) {
                chosen.push_back(i);
                pickSet(i + 1);
                chosen.pop_back();
            }
        };
        pickSet(0);
        // Every set sees every drawing once, so dividing by sets × r.Drawings averages over both.
        const double all = sets * double(r.Drawings);
        for (size_t k = 0; k < cats; ++k) {
            SCOPED_TRACE(r.Categories[k].Label.toStdString());
            EXPECT_NEAR(r.Random.AtLeastOne[k], any[k] / all, 1e-12);
            EXPECT_NEAR(r.Random.Expected[k], sum[k] / all, 1e-12);
            const double mean = sum[k] / all;
            // Variance as the mean square less the squared mean.
            EXPECT_NEAR(r.Random.Variance[k], squares[k] / all - mean * mean, 1e-12);
        }
        for (size_t k = 0; k <= cats; ++k)
            EXPECT_NEAR(r.Random.Best[k], best[k] / all, 1e-12) << "best " << k;
    }
}

TEST(WheelOdds, ReturnsAndTheMeaning)
{
    const tOddsGame g = Game(15, 6);
    const tFilteredWheel wheel(SequentialWheel(6, 8, 0, 15));
    const tPrizeAmounts amounts{{{6, 0}, 1000.0}, {{5, 0}, 50.0}, {{3, 0}, 2.0}};
    const tWheelOddsResult r = tWheelOdds::Compute(wheel, g, tWheelOdds::DefaultPrizesFor(6, g), amounts);
    ASSERT_TRUE(r.Error.isEmpty());
    // The expected return per drawing is each category's amount times the random tickets' expected
    // count.
    double expected = 0;
    for (size_t c = 0; c < r.Categories.size(); ++c)
        expected += r.Categories[c].Amount * r.Random.Expected[c];
    EXPECT_NEAR(r.Wheel.ReturnPerDrawing, expected, 1e-9);
    // The test takes this wheel as 28 tickets, so the per-ticket return is the per-drawing return
    // over 28.
    EXPECT_NEAR(r.Wheel.ReturnPerTicket, expected / 28, 1e-9);
    EXPECT_NEAR(r.Random.ReturnPerTicket, expected / 28, 1e-9);
    EXPECT_TRUE(r.SameExpectation);
    EXPECT_TRUE(tWheelOdds::Meaning(r).contains(QStringLiteral("same number of prizes per ticket")));

    // Numbers outside the game: the wheel expects less, and says so.
    const tWheelOddsResult outside =
        tWheelOdds::Compute(tFilteredWheel(SequentialWheel(6, 8, 0, 20, 12)), g, tWheelOdds::DefaultPrizesFor(6, g));
    EXPECT_FALSE(outside.SameExpectation);
    EXPECT_LT(outside.Wheel.Expected.back(), outside.Random.Expected.back());
    EXPECT_TRUE(tWheelOdds::Meaning(outside).contains(QStringLiteral("outside this game")));
}

TEST(WheelOdds, RefusesWhatCannotBeCountedAndCancels)
{
    const tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49));
    const tPrizeSettings prizes = DefaultPrizes(6, 1);
    for (const tOddsGame &g : {Game(5, 3), Game(49, 49), Game(49, 6, 2), Game(69, 5, 1, 0), Game(100, 6)}) {
        tOddsGame game = g;
        // Power is forced on for the 69-number game even though it has no power numbers.
        if (g.Numbers == 69)
            game.Power = true;
        EXPECT_FALSE(tWheelOdds::Compute(wheel, game, prizes).Error.isEmpty()) << game.RulesText().toStdString();
    }
    const tFilteredWheel big = RandomWheel(6, Range(1, 30), 500, 3);
    // The progress callback returning false cancels the run, and no best counts are kept.
    const tWheelOddsResult r = tWheelOdds::Compute(big, Game(49, 6, 1), prizes, {}, [](double) { return false; });
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(r.BestCount.empty());
}

TEST(WheelOdds, GameFromTheGamesFile)
{
    // The Powerball rules read 5/69 + 1/26, the numbers of its second era line.
    const tGamesFile file = ParseGamesFile("[pb5]\nname=Powerball\nstate=pb\npick=5\ndraw=5\nbonus=1\npower=1\n"
                                           "era1=1997-11-01,49,42\nera2=2015-10-07,69,26\nsource1=pb.csv\n"
                                           "[can649]\nname=Lotto 6/49\nstate=can\npick=6\ndraw=6\nbonus=1\npower=0\n"
                                           "era1=1982-06-12,49,0\nsource1=649.csv\n");
    ASSERT_EQ(file.Games.size(), 2);
    const tOddsGame pb = tOddsGame::FromGameDef(file.Games[0]);
    EXPECT_EQ(pb.RulesText(), QStringLiteral("5/69 + 1/26"));
    const tOddsGame lotto = tOddsGame::FromGameDef(file.Games[1]);
    EXPECT_EQ(lotto.RulesText(), QStringLiteral("6/49 + bonus"));
    // One ticket of 6/49: the jackpot is 1 in 13,983,816.
    const tWheelOddsResult r =
        tWheelOdds::Compute(tFilteredWheel(SequentialWheel(6, 7, 0, 49)), lotto, DefaultPrizes(6, 1));
    ASSERT_EQ(r.Categories.front().Label, QStringLiteral("6"));
    // The expectation is divided by 7, this wheel's ticket count, to give one ticket's chance;
    // 13,983,816 is C(49, 6).
    EXPECT_EQ(tWheelOdds::OneIn(r.Random.Expected.front() / 7), QStringLiteral("1 in 13,983,816"));
}

} // namespace

namespace {

TEST(WheelOdds, PrizeAmountsText)
{
    // Spaces around items and around "=" are skipped, empty items are ignored, and "5+1b" reads as
    // 5+1.
    const auto read = tWheelOdds::ParseAmounts(QStringLiteral(" 6=5000000, 5+1=250000,5+1b = 2.5, ,3=0"));
    ASSERT_TRUE(read.has_value());
    const tPrizeAmounts expected{{{6, 0}, 5000000.0}, {{5, 1}, 2.5}, {{3, 0}, 0.0}};
    EXPECT_EQ(*read, expected); // a category given twice: the last amount counts
    EXPECT_TRUE(tWheelOdds::ParseAmounts(QString())->empty());
    for (const char *faulty :
         {"6", "6=", "=5", "6=-1", "6=inf", "6=nan", "x=1", "5+=1", "5+1+1=2", "11=1", "6=1=2", "5+11b=1"}) {
        QString bad;
        EXPECT_FALSE(tWheelOdds::ParseAmounts(QString::fromLatin1(faulty) + QStringLiteral(",4=1"), &bad).has_value())
            << faulty;
        EXPECT_EQ(bad, QString::fromLatin1(faulty));
    }
}

} // namespace
