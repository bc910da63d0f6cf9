// The match engine against the plain walk the checking windows describe: every ticket fetched in
// order with GetCombination and compared with CountCommonBytes.
#include "check/matchengine.h"
#include "test_match_support.h"

#include "base/davutils_numbers.h"
#include "core/filteredwheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using namespace matchtest;

// ---------------------------------------------------------------------------------------------
// Randomised comparison with the walk on small wheels

struct tCase {
    tWheelDef Def;
    tCardinalArray Kept;
};

// A wheel of pick k with p power numbers whose walk stays short; wide asks for more than 64
// numbers where the ticket count allows it.
tCase RandomCase(std::mt19937_64 &rng, int k, int p, bool filtered, bool zeroBased, bool wide)
{
    int maxN = k + 1;
    while (maxN < 99 && Binomial(maxN + 1 - p, k - p) <= 3000)
        ++maxN;
    int lowN = k + 1;
    if (wide && maxN > 64)
        lowN = 65;
    if (filtered && wide)
        maxN = 99, lowN = std::max(65, k + 1);
    const int n = std::uniform_int_distribution<int>(lowN, std::max(lowN, maxN))(rng);

    tCase c;
    c.Def.Pick = k;
    c.Def.NumberCount = n;
    c.Def.PowerCount = p;
    c.Def.RangeTop = 99;
    std::vector<uint8_t> pool;
    for (int v = zeroBased ? 0 : 1; v <= 99; ++v)
        pool.push_back(uint8_t(v));
    std::shuffle(pool.begin(), pool.end(), rng);
    std::sort(pool.begin() + p, pool.begin() + n);
    c.Def.Numbers[0] = uint8_t(n);
    for (int i = 1; i <= n; ++i)
        c.Def.Numbers[i] = pool[i - 1];
    // A damaged wheel file can repeat a number; the walk then counts it once per position.
    if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
        c.Def.Numbers[std::uniform_int_distribution<int>(1, n)(rng)] =
            c.Def.Numbers[std::uniform_int_distribution<int>(1, n)(rng)];

    if (filtered) {
        const int64_t inWheel = Binomial(n - p, k - p);
        const int64_t all = std::min<int64_t>(Binomial(n, k), UINT32_MAX);
        const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
        const int64_t top = kind == 3 ? all : inWheel; // kept ranks usually lie inside the wheel
        const int64_t count = std::uniform_int_distribution<int64_t>(1, std::min<int64_t>(top, 1500))(rng);
        std::uniform_int_distribution<int64_t> rank(1, top);
        for (int64_t i = 0; i < count; ++i)
            c.Kept.push_back(uint32_t(rank(rng)));
        if (kind != 2) { // a filter's output: ascending, no repeats
            std::sort(c.Kept.begin(), c.Kept.end());
            c.Kept.erase(std::unique(c.Kept.begin(), c.Kept.end()), c.Kept.end());
        }
        if (kind == 0 && top >= 5) { // a run of neighbours, stepped rather than unranked
            c.Kept.clear();
            const int64_t first = std::uniform_int_distribution<int64_t>(1, top - 4)(rng);
            for (int64_t r = first; r <= std::min<int64_t>(top, first + 1200); ++r)
                c.Kept.push_back(uint32_t(r));
        }
    }
    return c;
}

tDrawn RandomDrawn(std::mt19937_64 &rng, const tWheelDef &def, bool withBonus, bool zeroBased)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto value = [&]() -> uint8_t {
        const int r = pick(0, 9);
        if (r < 6)
            return def.Numbers[pick(1, def.NumberCount)];
        if (r < 7)
            return 0; // an empty position, or the number 0 of a zero-based game
        return uint8_t(pick(zeroBased ? 0 : 1, 99));
    };
    tDrawn d;
    d.ZeroBased = zeroBased;
    const int q = pick(0, 4) == 0 ? pick(1, 25) : pick(1, std::min(25, def.Pick + 2));
    for (int i = 0; i < q; ++i)
        d.Main.push_back(value());
    if (withBonus) {
        const int r = pick(1, 4);
        for (int i = 0; i < r; ++i)
            d.Bonus.push_back(pick(0, 2) == 0 && !d.Main.empty() ? d.Main[pick(0, int(d.Main.size()) - 1)] : value());
    }
    return d;
}

// The vector walk, where the processor has it, and the portable walk must agree with the walk.
class MatchEngineWalks : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { tMatchEngine::AllowVectorWalk(GetParam()); }
    void TearDown() override { tMatchEngine::AllowVectorWalk(true); }
};

INSTANTIATE_TEST_SUITE_P(VectorAndPortable, MatchEngineWalks, ::testing::Bool());

TEST_P(MatchEngineWalks, AgreeWithTheWalkOnRandomWheels)
{
    std::mt19937_64 rng(20261214);
    int checked = 0;
    for (int k = 3; k <= 10; ++k) {
        for (int p = 0; p <= k - 2; ++p) {
            for (int variant = 0; variant < 8; ++variant) {
                const bool filtered = variant & 1;
                const bool withBonus = variant & 2;
                const bool zeroBased = (variant & 4) && (k + p) % 2 == 0;
                const bool wide = variant >= 4;
                tCase c = RandomCase(rng, k, p, filtered, zeroBased, wide);
                tFilteredWheel wheel(c.Def);
                wheel.SetKeptRanks(c.Kept);
                const tMatchEngine engine(wheel);
                ASSERT_EQ(engine.IsFiltered(), filtered);
                ASSERT_EQ(engine.TicketCount(), wheel.CombinationCount());
                for (int j = 0; j < 3; ++j) {
                    const tDrawn d = RandomDrawn(rng, c.Def, withBonus, zeroBased);
                    const tMatchTally expected = WalkTally(wheel, d);
                    const tMatchTally got = engine.Count(d.View());
                    ASSERT_EQ(got, expected) << "pick " << k << ", power " << p << ", numbers " << c.Def.NumberCount
                                             << ", kept " << c.Kept.size() << ", drawn " << Describe(d) << "\n"
                                             << Differences(got, expected);
                    ASSERT_EQ(got.Total(), engine.TicketCount());
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 44 * 8 * 3);
}

// Power numbers stand in every ticket: a drawn power number adds a main match to all of them,
// and one drawn as a bonus number adds a bonus match to all of them.
TEST(MatchEngine, PowerNumbersCountInEveryTicket)
{
    tWheelDef def = MakeDef(6, {7, 9, 1, 2, 3, 4, 5, 6, 8, 10}, 2); // 70 tickets, 7 and 9 in each
    const tMatchEngine engine(def);
    ASSERT_EQ(engine.TicketCount(), 70);
    const std::vector<uint8_t> main{7, 1, 2, 40, 41, 42}, bonus{9};
    const tMatchTally t = engine.Count({main, bonus});
    // Every ticket: 7 (main) and 9 (bonus); of the other four places, 0 … 2 of {1, 2}.
    EXPECT_EQ(t.At(3, 1), 15);     // both 1 and 2: C(6, 2)
    EXPECT_EQ(t.At(2, 1), 2 * 20); // one of them: 2 × C(6, 3)
    EXPECT_EQ(t.At(1, 1), 15);     // neither: C(6, 4)
    EXPECT_EQ(t.Total(), 70);
    tFilteredWheel wheel(def);
    EXPECT_EQ(t, WalkTally(wheel, tDrawn{main, bonus, false}));
}

// A value among both the main and the bonus numbers (a separate bonus pool) counts in both.
TEST(MatchEngine, ValueInBothListsCountsTwice)
{
    const tWheelDef def = MakeDef(3, {5, 6, 7, 8});
    const std::vector<uint8_t> main{5, 6, 20, 21, 22}, bonus{5};
    for (const auto &kept : {tCardinalArray{}, tCardinalArray{1, 2, 3, 4}}) {
        const tMatchEngine engine(def, kept);
        const tMatchTally t = engine.Count({main, bonus});
        EXPECT_EQ(t.At(2, 1), 2); // 5 6 7, 5 6 8
        EXPECT_EQ(t.At(1, 1), 1); // 5 7 8
        EXPECT_EQ(t.At(1, 0), 1); // 6 7 8
        EXPECT_EQ(t.Total(), 4);
    }
}

// 0 in a drawing is an empty position unless the game's numbers start at 0.
TEST(MatchEngine, ZeroIsEmptyUnlessTheGameIsZeroBased)
{
    const tWheelDef def = MakeDef(3, {0, 1, 2, 3});
    const std::vector<uint8_t> main{0, 1, 0, 0}, none{};
    struct Row {
        bool zeroBased;
        tCardinalArray kept;
        int64_t twoMatches, oneMatch, noMatch;
    };
    const Row rows[] = {
        {false, {}, 0, 3, 1},
        {true, {}, 2, 2, 0},
        {false, {1, 2, 3, 4}, 0, 3, 1},
        {true, {1, 2, 3, 4}, 2, 2, 0},
    };
    for (const Row &row : rows) {
        const tMatchEngine engine(def, row.kept);
        const tMatchTally t = engine.Count({main, none, row.zeroBased});
        EXPECT_EQ(t.At(2, 0), row.twoMatches) << row.zeroBased << " " << row.kept.size();
        EXPECT_EQ(t.At(1, 0), row.oneMatch);
        EXPECT_EQ(t.At(0, 0), row.noMatch);
    }
}

TEST(MatchEngine, RejectsImpossibleWheelsAndRanks)
{
    struct Row {
        int pick, numbers, power;
    };
    for (const Row &r : {Row{1, 10, 0}, Row{11, 20, 0}, Row{6, 5, 0}, Row{6, 100, 0}, Row{6, 10, -1}, Row{6, 10, 7}}) {
        tWheelDef def;
        def.Pick = r.pick;
        def.NumberCount = r.numbers;
        def.PowerCount = r.power;
        EXPECT_THROW(tMatchEngine{def}, std::invalid_argument) << r.pick << " " << r.numbers << " " << r.power;
    }
    const tWheelDef def = MakeDef(3, {1, 2, 3, 4, 5});
    EXPECT_THROW(tMatchEngine(def, tCardinalArray{1, 0}), std::out_of_range);
    EXPECT_THROW(tMatchEngine(def, tCardinalArray{10, 11}), std::out_of_range); // C(5, 3) = 10
    EXPECT_NO_THROW(tMatchEngine(def, tCardinalArray{10, 1, 1}));
}

// A wheel as large as the count table allows is counted, not cut to 32 bits.
TEST(MatchEngine, LargestFullWheelCountsEveryTicket)
{
    std::vector<uint8_t> numbers;
    for (int v = 1; v <= 99; ++v)
        numbers.push_back(uint8_t(v));
    const tMatchEngine engine(MakeDef(10, numbers));
    const std::vector<uint8_t> main{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, bonus{11, 12};
    const tMatchTally t = engine.Count({main, bonus});
    EXPECT_EQ(engine.TicketCount(), 15579278510796);
    EXPECT_EQ(t.Total(), 15579278510796);
    EXPECT_EQ(t.At(10, 0), 1);
    EXPECT_EQ(t.At(8, 2), Binomial(10, 8));
    EXPECT_EQ(t.At(0, 0), Binomial(87, 10));
}

// ---------------------------------------------------------------------------------------------
// Ranges of drawings

// Wheels long enough that the walk's intermediate counters fill up many times over, including
// a drawing that puts every ticket in the same category.
TEST_P(MatchEngineWalks, LongWheelsCountEveryTicket)
{
    std::mt19937_64 rng(3);
    for (const int numbers : {30, 70}) {
        std::vector<uint8_t> list;
        for (int v = 1; v <= numbers; ++v)
            list.push_back(uint8_t(v));
        tFilteredWheel wheel(MakeDef(6, list));
        tCardinalArray kept;
        for (uint32_t r = 1; r <= 5003; ++r)
            kept.push_back(r * 7);
        wheel.SetKeptRanks(kept);
        const tMatchEngine engine(wheel);
        std::vector<tDrawn> draws{{{90, 91, 92, 93, 94, 95}, {}},
                                  {{90, 91, 92, 93, 94, 95}, {96}},
                                  {{1, 2, 3, 4, 5, 6}, {1}},
                                  {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10}}};
        while (draws.size() < 11)
            draws.push_back(RandomDrawn(rng, wheel.Def(), draws.size() % 2 == 0, false));
        const std::vector<tDrawnNumbers> views = Views(draws);
        const tRangeTallies r = engine.CountRange(views);
        ASSERT_EQ(r.Tallies.size(), draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            const tMatchTally expected = WalkTally(wheel, draws[i]);
            ASSERT_EQ(r.Tallies[i], expected) << numbers << " numbers, drawing " << i << "\n"
                                              << Differences(r.Tallies[i], expected);
            ASSERT_EQ(engine.Count(views[i]), expected);
        }
        EXPECT_EQ(r.Tallies[0].At(0, 0), 5003);
    }
}

TEST_P(MatchEngineWalks, RangeGivesEachDrawingsTallyAndAnnouncesEveryDrawing)
{
    std::mt19937_64 rng(7);
    for (const bool filtered : {false, true}) {
        for (const bool wide : {false, true}) {
            tCase c = RandomCase(rng, 5, 1, filtered, false, wide);
            const tMatchEngine engine(c.Def, c.Kept);
            std::vector<tDrawn> draws;
            for (int i = 0; i < 21; ++i) // batches of eight and a remainder
                draws.push_back(RandomDrawn(rng, c.Def, i % 3 != 0, false));
            const std::vector<tDrawnNumbers> views = Views(draws);
            std::vector<int32_t> announced;
            const tRangeTallies r = engine.CountRange(views, [&](int32_t i) {
                announced.push_back(i);
                return true;
            });
            EXPECT_FALSE(r.Cancelled);
            ASSERT_EQ(r.Tallies.size(), draws.size());
            for (size_t i = 0; i < draws.size(); ++i)
                EXPECT_EQ(r.Tallies[i], engine.Count(views[i])) << "drawing " << i;
            std::vector<int32_t> expected(draws.size());
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = int32_t(i);
            EXPECT_EQ(announced, expected);
        }
    }
}

TEST(MatchEngine, CancelStopsBeforeTheDrawingItWasAskedFor)
{
    std::mt19937_64 rng(11);
    for (const bool filtered : {false, true}) {
        tCase c = RandomCase(rng, 6, 0, filtered, false, false);
        const tMatchEngine engine(c.Def, c.Kept);
        std::vector<tDrawn> draws;
        for (int i = 0; i < 20; ++i)
            draws.push_back(RandomDrawn(rng, c.Def, true, false));
        const std::vector<tDrawnNumbers> views = Views(draws);
        for (const int stopAt : {0, 5, 11, 19}) {
            int calls = 0;
            const tRangeTallies r = engine.CountRange(views, [&](int32_t i) {
                ++calls;
                return i != stopAt;
            });
            EXPECT_TRUE(r.Cancelled);
            EXPECT_EQ(calls, stopAt + 1);
            ASSERT_EQ(int(r.Tallies.size()), stopAt);
            for (int i = 0; i < stopAt; ++i)
                EXPECT_EQ(r.Tallies[i], engine.Count(views[i]));
        }
        EXPECT_TRUE(engine.CountRange({}).Tallies.empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Winners

TEST(MatchEngine, WinnersAgreeWithTheWalk)
{
    std::mt19937_64 rng(99);
    for (int round = 0; round < 120; ++round) {
        const int k = 3 + round % 8;
        const int p = round / 8 % (k - 1);
        tCase c = RandomCase(rng, k, p, round % 2 == 1, false, round % 5 == 0);
        tFilteredWheel wheel(c.Def);
        wheel.SetKeptRanks(c.Kept);
        const tMatchEngine engine(wheel);
        const tDrawn d = RandomDrawn(rng, c.Def, round % 3 != 0, false);
        tPrizeCategories prizes;
        for (int b = 0; b < tPrizeCategories::kBonusLimit; ++b)
            prizes.MainSets[b] = uint32_t(rng()) & 0x7FF;
        const std::vector<tWinningTicket> got = engine.Winners(d.View(), prizes);
        ASSERT_EQ(got, WalkWinners(wheel, d, prizes)) << "round " << round;
    }
}

// A ticket with 4 main and 1 bonus match wins through (4, 0) and is listed with its bonus match;
// with neither (4, 0) nor (4, 1) it is not listed.
TEST(MatchEngine, WinnerKeepsItsBonusMatchWhenItWinsWithoutIt)
{
    const tWheelDef def = MakeDef(6, {1, 2, 3, 4, 5, 6, 7});
    const std::vector<uint8_t> main{1, 2, 3, 4, 30, 31}, bonus{5};
    const tMatchEngine engine(def);
    tPrizeCategories prizes;
    prizes.Enable(4, 0);
    const std::vector<tWinningTicket> winners = engine.Winners({main, bonus}, prizes);
    // Tickets (7 of 7 numbers, one left out): leaving out 6 or 7 gives 4 + 1, leaving out 5 gives 4 + 0.
    const std::vector<tWinningTicket> expected{{1, 4, 1}, {2, 4, 1}, {3, 4, 0}};
    EXPECT_EQ(winners, expected);
    EXPECT_EQ(winners[0].MatchValue(), 4 + 65536);
    tPrizeCategories fives;
    fives.Enable(5, 0);
    fives.Enable(5, 1);
    EXPECT_TRUE(engine.Winners({main, bonus}, fives).empty());
    EXPECT_THROW(fives.Enable(3, 5), std::out_of_range);
}

// ---------------------------------------------------------------------------------------------
// Number test

TEST(MatchEngine, NumberTestCountsDrawnNumbersAmongTheWheels)
{
    std::mt19937_64 rng(5);
    for (int round = 0; round < 40; ++round) {
        const bool zeroBased = round % 4 == 3;
        tCase c = RandomCase(rng, 3 + round % 8, 0, false, zeroBased, round % 2 == 0);
        const tMatchEngine engine(c.Def);
        std::vector<tDrawn> draws;
        std::array<int64_t, 26> expected{};
        for (int i = 0; i < 30; ++i) {
            draws.push_back(RandomDrawn(rng, c.Def, true, zeroBased));
            const tDrawn &d = draws.back();
            ++expected[CountCommonBytes(d.Main.data(), int32_t(d.Main.size()), c.Def.Numbers.data() + 1,
                                        c.Def.NumberCount)];
        }
        const tNumberTestCounts got = engine.NumberTest(Views(draws));
        EXPECT_FALSE(got.Cancelled);
        EXPECT_EQ(got.Counts, expected) << "round " << round;
    }
    const tMatchEngine engine(MakeDef(3, {1, 2, 3, 4}));
    const std::vector<uint8_t> tooMany(26, 1);
    const tDrawnNumbers big{tooMany, {}};
    EXPECT_THROW(engine.NumberTest(std::span(&big, 1)), std::invalid_argument);
    int calls = 0;
    const std::vector<uint8_t> main{1, 2};
    const std::vector<tDrawnNumbers> three(3, tDrawnNumbers{main, {}});
    const tNumberTestCounts stopped = engine.NumberTest(three, [&](int32_t i) { return ++calls, i < 1; });
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_EQ(stopped.Counts[2], 1);
}

} // namespace
