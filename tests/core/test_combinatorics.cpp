#include "core/combinatorics.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

QString Places(const tPositions &p, int k)
{
    QStringList parts;
    for (int i = 0; i < k; ++i)
        parts << QString::number(p[i]);
    return parts.join(' ');
}

} // namespace

TEST(Binomial, ExactInsideAndOutsideTheTable)
{
    struct Case {
        int64_t n, k;
        int64_t want;
    } cases[] = {
        {10, 6, 210},
        {99, 10, 15579278510796LL},
        {49, 6, 13983816},
        {0, 0, 1},
        {10, 10, 1},
        {11, 10, 11},
        {100, 0, 1},
        {100, 100, 1},
        {100, 3, 161700},
        {20, 11, 167960},
        {63, 31, 916312070471295267LL},
        {66, 33, 7219428434016265740LL}, // the largest n whose every C(n, k) fits in 64 bits
        {5, 7, 0},
        {4, -1, 0},
        {-1, 0, 0},
        {-3, -5, 0}, // no way to choose
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Binomial(c.n, c.k), c.want) << c.n << " " << c.k;
        EXPECT_EQ(CheckedBinomial(c.n, c.k), std::optional<int64_t>(c.want)) << c.n << " " << c.k;
        EXPECT_EQ(Binomial128(c.n, c.k), static_cast<unsigned __int128>(c.want)) << c.n << " " << c.k;
    }
    // Symmetry across the table's edge: C(99, 89) is read past the table's k ≤ 10.
    EXPECT_EQ(Binomial(99, 89), Binomial(99, 10));
}

TEST(Binomial, OverflowIsReportedNotWrapped)
{
    EXPECT_EQ(CheckedBinomial(67, 33), std::nullopt);
    EXPECT_THROW(Binomial(67, 33), std::overflow_error);
    EXPECT_THROW(Binomial(1000, 500), std::overflow_error);
    EXPECT_EQ(CheckedBinomial(67, 4), std::optional<int64_t>(766480)); // large n, small k still fits
    EXPECT_EQ(CheckedBinomial(int64_t(1) << 62, 1), std::optional<int64_t>(int64_t(1) << 62));
    EXPECT_EQ(CheckedBinomial(int64_t(1) << 62, 2), std::nullopt);

    // 128 bits: C(131, 65) is the largest middle coefficient that fits; C(132, 66) does not.
    const unsigned __int128 c131 = Binomial128(131, 65);
    EXPECT_EQ(uint64_t(c131 >> 64), 0x8df54d8d611564f1ull);
    EXPECT_EQ(uint64_t(c131), 0x5e1479642a8bbc12ull);
    EXPECT_THROW(Binomial128(132, 66), std::overflow_error);
    // Pascal's rule across the 64-bit edge, in 128 bits.
    EXPECT_EQ(Binomial128(67, 33), Binomial128(66, 32) + Binomial128(66, 33));
}

TEST(FullWheelCount, PowerNumbersFixed)
{
    tWheelDef def;
    def.Pick = 6, def.NumberCount = 10, def.PowerCount = 4;
    EXPECT_EQ(FullWheelCount(def), 15);
    def.PowerCount = 2;
    EXPECT_EQ(FullWheelCount(def), 70);
    tPositions p;
    UnrankCombination(10, 6, 70, p);
    EXPECT_EQ(Places(p, 6), "1 2 7 8 9 10");
    UnrankCombination(10, 6, 71, p);
    EXPECT_EQ(Places(p, 6), "1 3 4 5 6 7");
}

TEST(UnrankCombination, ExamplesOf6Of10)
{
    struct Case {
        int64_t rank;
        const char *want;
    } cases[] = {
        {1, "1 2 3 4 5 6"},    {2, "1 2 3 4 5 7"},   {5, "1 2 3 4 5 10"},   {6, "1 2 3 4 6 7"},
        {126, "1 6 7 8 9 10"}, {127, "2 3 4 5 6 7"}, {209, "4 6 7 8 9 10"}, {210, "5 6 7 8 9 10"},
    };
    tPositions p;
    for (const auto &c : cases) {
        UnrankCombination(10, 6, c.rank, p);
        EXPECT_EQ(Places(p, 6), c.want) << c.rank;
        for (int i = 6; i < 25; ++i)
            EXPECT_EQ(p[i], 0);
    }
}

TEST(UnrankCombination, EveryRankOf15Choose10AgreesWithStepping)
{
    tPositions stepped{};
    for (int i = 0; i < 10; ++i)
        stepped[i] = i + 1;
    const int64_t total = Binomial(15, 10);
    ASSERT_EQ(total, 3003);
    std::set<QString> seen;
    for (int64_t rank = 1; rank <= total; ++rank) {
        tPositions unranked;
        UnrankCombination(15, 10, rank, unranked);
        ASSERT_EQ(unranked, stepped) << "rank " << rank;
        seen.insert(Places(unranked, 10));
        const int32_t changed = NextCombination(stepped, 15, 10);
        if (rank < total) {
            EXPECT_LT(changed, 10);
        } else {
            EXPECT_EQ(changed, 15 - 10 + 1);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(total));
}

TEST(UnrankCombination, RejectsBadArguments)
{
    tPositions p;
    EXPECT_THROW(UnrankCombination(10, 6, 0, p), std::out_of_range);
    EXPECT_THROW(UnrankCombination(10, 6, 211, p), std::out_of_range);
    EXPECT_THROW(UnrankCombination(10, 1, 1, p), std::out_of_range);
    EXPECT_THROW(UnrankCombination(100, 6, 1, p), std::out_of_range);
    EXPECT_THROW(UnrankCombination(5, 6, 1, p), std::out_of_range);
}

TEST(NextCombination, ExamplesAndEndMark)
{
    struct Case {
        std::array<uint8_t, 6> from, to;
        int result;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, 5},
        {{1, 2, 3, 4, 5, 10}, {1, 2, 3, 4, 6, 7}, 4},
        {{5, 6, 7, 8, 9, 10}, {0, 6, 7, 8, 9, 10}, 5},
    };
    for (const auto &c : cases) {
        tPositions p{};
        std::copy(c.from.begin(), c.from.end(), p.begin());
        EXPECT_EQ(NextCombination(p, 10, 6), c.result);
        EXPECT_TRUE(std::equal(c.to.begin(), c.to.end(), p.begin()));
    }
}

TEST(WheelTexts, CodesWordsAndDescriptions)
{
    EXPECT_EQ(WheelCode(6, 10, 0), "66010");
    EXPECT_EQ(WheelCode(6, 49, 0), "66049");
    EXPECT_EQ(WheelCode(5, 39, 1), "55039-1");
    EXPECT_EQ(WheelCode(10, 20, 2), "10A020-2");
    EXPECT_EQ(WheelCode(3, 4, 0), "33004");
    EXPECT_EQ(WheelCode(10, 99, 8), "10A099-8");

    EXPECT_EQ(BigNumberText(1500000), "1.5 Million");
    EXPECT_EQ(BigNumberText(2147483648LL), "2.1 Billion");
    EXPECT_EQ(BigNumberText(15579278510796LL), "15.6 Trillion");
    EXPECT_EQ(BigNumberText(1000000), "1,000.0 Thousand");
    EXPECT_EQ(BigNumberText(INT64_MAX), "9.2 Quintillion");

    tWheelDef def;
    def.Pick = 6, def.NumberCount = 10;
    EXPECT_EQ(FullWheelText(def), "Full Wheel 66010 in 210 combinations");
    def.PowerCount = 2;
    EXPECT_EQ(FullWheelText(def), "Full Wheel 66010-2 in 70 combinations");
    def.NumberCount = 49, def.PowerCount = 0;
    EXPECT_EQ(FullWheelText(def), "Full Wheel 66049 in 14.0 Million (13,983,816) combinations");
}

TEST(MatchingCombinations, SumsToTheWheelAndZeroWhereImpossible)
{
    const int64_t want[] = {0, 0, 15, 80, 90, 24, 1};
    int64_t total = 0;
    for (int m = 0; m <= 6; ++m) {
        EXPECT_EQ(MatchingCombinations(m, 6, 6, 10, 0, 0), want[m]) << m;
        total += MatchingCombinations(m, 6, 6, 10, 0, 0);
    }
    EXPECT_EQ(total, 210);
    EXPECT_EQ(MatchingCombinations(6, 6, 6, 7, 0, 0), 1);
    EXPECT_EQ(MatchingCombinations(5, 6, 6, 7, 0, 0), 6);
    EXPECT_EQ(MatchingCombinations(4, 6, 6, 7, 0, 0), 0);
    // With power numbers: 10 numbers, pick 6, 2 power, 4 drawn of which 1 power.
    int64_t powerTotal = 0;
    for (int m = 0; m <= 6; ++m)
        powerTotal += MatchingCombinations(m, 4, 6, 10, 2, 1);
    EXPECT_EQ(powerTotal, 70);
}

TEST(SmallHelpers, TopSumAndLetters)
{
    EXPECT_EQ(TopSum(6, 49), 44 + 45 + 46 + 47 + 48 + 49);
    EXPECT_EQ(TopSum(3, 3), 6);
    EXPECT_EQ(NumberLetters(1), "A");
    EXPECT_EQ(NumberLetters(26), "Z");
    EXPECT_EQ(NumberLetters(27), "aa");
    EXPECT_EQ(NumberLetters(52), "zz");
    EXPECT_EQ(NumberLetters(53), "AA");
    EXPECT_EQ(NumberLetters(78), "ZZ");
    EXPECT_EQ(NumberLetters(79), "aA");
    EXPECT_EQ(NumberLetters(99), "uU");
    EXPECT_EQ(NumberLetters(104), "zZ");
    EXPECT_THROW(NumberLetters(0), std::out_of_range);
    EXPECT_THROW(NumberLetters(105), std::out_of_range);
}
