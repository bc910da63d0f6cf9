// The one way the layers below the windows report: a value or the player's text of what failed.
#include "base/result.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace {

tResult<int> Half(int n)
{
    if (n % 2 != 0)
        return tError(QStringLiteral("%1 is odd.").arg(n), tErrorKind::Refused);
    return n / 2;
}

tResult<void> Check(bool good)
{
    if (!good)
        return tError(QStringLiteral("It went wrong."));
    return {};
}

} // namespace

TEST(Result, CarriesEitherTheValueOrTheError)
{
    const tResult<int> good = Half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(good.Value(), 4);
    EXPECT_TRUE(good.ErrorText().isEmpty());
    EXPECT_THROW(good.Error(), std::bad_variant_access);

    const tResult<int> bad = Half(7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().Text(), QStringLiteral("7 is odd."));
    EXPECT_EQ(bad.Error().Kind(), tErrorKind::Refused);
    EXPECT_EQ(bad.ErrorText(), QStringLiteral("7 is odd."));
    EXPECT_THROW(bad.Value(), std::bad_variant_access);
}

TEST(Result, VoidResultIsDoneOrFailed)
{
    EXPECT_TRUE(Check(true));
    EXPECT_TRUE(Check(true).ErrorText().isEmpty());
    EXPECT_THROW(Check(true).Error(), std::bad_optional_access);
    const tResult<void> failed = Check(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Error().Kind(), tErrorKind::Failed);
    EXPECT_EQ(failed.ErrorText(), QStringLiteral("It went wrong."));
}

TEST(Result, MovesAValueThatCannotBeCopiedOut)
{
    tResult<std::unique_ptr<int>> made(std::make_unique<int>(5));
    ASSERT_TRUE(made);
    const std::unique_ptr<int> taken = std::move(made).Value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 5);
}
