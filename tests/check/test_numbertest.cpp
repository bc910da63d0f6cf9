// The number test: drawings of the range counted by how many of their main numbers the picked
// numbers hold, with percentages of the range.
#include "check/numbertest.h"

#include "test_match_support.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace matchtest;

namespace {

TEST(NumberTest, CountsAndPercentagesOfARange)
{
    // 200 drawings: 50 share exactly two numbers with the picks, 30 share three, the rest none.
    // The bonus numbers hold picked numbers too and are not looked at.
    std::vector<tDrawn> draws;
    for (int i = 0; i < 200; ++i) {
        if (i < 50)
            draws.push_back({{1, 2, 30, 31, 32, 33}, {3}});
        else if (i < 80)
            draws.push_back({{1, 2, 3, 31, 32, 33}, {4}});
        else
            draws.push_back({{20, 21, 22, 23, 24, 25}, {1}});
    }
    const std::vector<tDrawnNumbers> views = Views(draws);
    tNumberTest test(MakeDef(6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_TRUE(test.Run(views, 6));
    EXPECT_EQ(test.Count(0), 120);
    EXPECT_EQ(test.Count(2), 50);
    EXPECT_EQ(test.Count(3), 30);
    const tNumberTestRow two = test.Row(2);
    EXPECT_EQ(two.Matched, QStringLiteral("2"));
    EXPECT_EQ(two.Count, QStringLiteral("50"));
    EXPECT_EQ(two.Percent, QStringLiteral("25.0%"));
    EXPECT_EQ(test.Row(0).Matched, QStringLiteral("None"));
    EXPECT_EQ(test.Row(0).Percent, QStringLiteral("60.0%"));
    EXPECT_EQ(test.Row(6).Percent, QStringLiteral("0.0%"));
    EXPECT_FALSE(test.SmallType());
    EXPECT_EQ(test.Description(QStringLiteral("Lotto 6/49")),
              QStringLiteral("This shows how many times your 12 numbers matched between none and all 6 of the numbers "
                             "in each of the past 200 drawings of the Lotto 6/49 Lotto Game."));
}

TEST(NumberTest, EmptyRangeAndWideGames)
{
    tNumberTest test(MakeDef(5, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(test.Run(std::span<const tDrawnNumbers>{}, 22));
    EXPECT_EQ(test.Row(3).Percent, QStringLiteral("0"));
    EXPECT_EQ(test.Row(3).Count, QStringLiteral("0"));
    EXPECT_TRUE(test.SmallType()); // more than 20 main numbers
}

TEST(NumberTest, CancelKeepsTheCountsSoFar)
{
    const std::vector<tDrawn> draws(10, tDrawn{{1, 2, 3, 4, 5}, {}});
    const std::vector<tDrawnNumbers> views = Views(draws);
    tNumberTest test(MakeDef(5, {1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(test.Run(views, 5, [](int32_t i) { return i < 4; }));
    EXPECT_TRUE(test.Cancelled());
    EXPECT_EQ(test.Count(5), 4);
}

} // namespace
