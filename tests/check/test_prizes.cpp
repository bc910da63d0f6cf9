// Prize settings: the text form, the built-in defaults and storage in section "WinCheck".
#include "check/prizes.h"
#include "check/wincheck_fixtures.h"

#include "base/config.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

tPrizeSettings Make(int bonusToUse, std::initializer_list<std::pair<int, int>> categories)
{
    tPrizeSettings s;
    s.BonusToUse = uint8_t(bonusToUse);
    for (auto [m, b] : categories)
        SetPrizeEnabled(s, m, b);
    return s;
}

TEST(PrizeSettings, EnabledOnlyInsideTheTable)
{
    tPrizeSettings s = Make(1, {{0, 0}, {31, 4}, {3, 1}});
    EXPECT_TRUE(PrizeEnabled(s, 0, 0));
    EXPECT_TRUE(PrizeEnabled(s, 31, 4));
    EXPECT_TRUE(PrizeEnabled(s, 3, 1));
    EXPECT_FALSE(PrizeEnabled(s, 3, 0));
    EXPECT_FALSE(PrizeEnabled(s, 32, 0));
    EXPECT_FALSE(PrizeEnabled(s, 3, 5));
    EXPECT_FALSE(PrizeEnabled(s, -1, 0));
    EXPECT_FALSE(PrizeEnabled(s, 0, -1));
    // The engine's categories agree everywhere, also outside.
    const tPrizeCategories c = PrizeCategories(s);
    for (int m = -2; m < 34; ++m)
        for (int b = -1; b < 7; ++b)
            EXPECT_EQ(c.Enabled(m, b), PrizeEnabled(s, m, b)) << m << "," << b;
}

TEST(PrizeSettings, TextForm)
{
    struct Case {
        tPrizeSettings settings;
        const char *text;
    } cases[] = {
        {Make(1, {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {3, 1}, {4, 1}, {5, 1}}), "1 (3,4,5,6) (3,4,5) "},
        {Make(1, {{6, 0}, {0, 1}, {5, 1}}), "1 (6) (0,5) "},
        {Make(2, {{6, 0}}), "2 (6) () () "},
        {Make(0, {{0, 0}, {31, 0}}), "0 (0,31) "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PrizesToText(c.settings), QString::fromLatin1(c.text));
        EXPECT_EQ(PrizesFromText(QString::fromLatin1(c.text)), c.settings) << c.text;
    }
}

TEST(PrizeSettings, ParsingIsLenient)
{
    struct Case {
        const char *text;
        tPrizeSettings expected;
    } cases[] = {
        {"1 ( 3 , x4,5 ) (3)", Make(1, {{3, 0}, {4, 0}, {5, 0}, {3, 1}})},
        // Values above 31 and groups beyond the fifth are ignored.
        {"4 (32,31) () () () () (6)", Make(4, {{31, 0}})},
        // An item without digits is not a 0; a written 0 is.
        {"1 (abc,,0) (00)", Make(1, {{0, 0}, {0, 1}})},
        {"", Make(0, {})},
        {"2", Make(2, {})},
        {"1 (3,4", Make(1, {})}, // a group never closed is not read
        {"x3 (5)", Make(3, {{5, 0}})},
        // Between groups only the next "(" counts; a ")" without its "(" ends nothing.
        {"1 (3) junk) x (4)", Make(1, {{3, 0}, {4, 1}})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrizesFromText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(PrizeSettings, LongTextsReadAsTheirFirstFiveGroups)
{
    // 120 KB as --prizes may bring it: only the first five groups count, however many follow
    // (the reading costs the text's length; bench_prizes shows it).
    QString many = QStringLiteral("4 (3) (4) (5) (6) (7)");
    while (many.size() < 120 * 1024)
        many += QStringLiteral(" (1,2,3)");
    EXPECT_EQ(PrizesFromText(many), Make(4, {{3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}}));
    QString one = QStringLiteral("0 (");
    while (one.size() < 120 * 1024)
        one += QStringLiteral("31,0,");
    EXPECT_EQ(PrizesFromText(one + u')'), Make(0, {{0, 0}, {31, 0}}));
}

TEST(PrizeSettings, DefaultsPerPickSizeAndBonus)
{
    struct Case {
        int pick, bonus;
        const char *text;
    } cases[] = {
        {6, 0, "0 (3,4,5,6) "},
        {6, 1, "1 (3,4,5,6) (3,4,5) "},
        {6, 2, "2 (3,4,5,6) (3,4,5) (3,4) "},
        {5, 1, "1 (2,3,4,5) (2,3,4) "},
        {4, 2, "2 (1,2,3,4) () () "}, // b < m: only b = 0 gets categories
        {3, 1, "1 () () "},
        {10, 4, "4 (7,8,9,10) (7,8,9) (7,8) (7) () "}, // 7 … 10 − b runs dry at b = 4
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PrizesToText(DefaultPrizes(c.pick, c.bonus)), QString::fromLatin1(c.text))
            << c.pick << "/" << c.bonus;
    }
    EXPECT_TRUE(DefaultPrizes(3, 0).IsEmpty());
}

class PrizeStorage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config = std::make_unique<tConfig>(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(OpenTinyHistory(history, TinyGame(), ThreeDrawings(), QStringLiteral("/x/Tiny649.qvh")));
        context.Config = config.get();
        context.PickSize = 6;
        context.History = &history;
    }

    QString Stored(const QString &key) const
    {
        return config->ValueExists(kPrizeSection, key) ? config->ReadText(kPrizeSection, key, QString())
                                                       : QStringLiteral("<none>");
    }

    QTemporaryDir dir;
    std::unique_ptr<tConfig> config;
    tQvh history;
    tPrizeContext context;
};

TEST_F(PrizeStorage, LoadFallsBackFromGameToPickSizeToBuiltIn)
{
    EXPECT_EQ(context.HistoryKey(), QStringLiteral("tiny649"));
    EXPECT_EQ(LoadPrizes(context, true), DefaultPrizes(6, 1));
    config->WriteText(kPrizeSection, QStringLiteral("pick-6"), QString(), QStringLiteral("1 (6) (5) "));
    EXPECT_EQ(LoadPrizes(context, false), Make(1, {{6, 0}, {5, 1}}));
    EXPECT_EQ(LoadPrizes(context, true), Make(1, {{6, 0}, {5, 1}}));
    config->WriteText(kPrizeSection, QStringLiteral("tiny649"), QString(), QStringLiteral("0 (4) "));
    EXPECT_EQ(LoadPrizes(context, true), Make(0, {{4, 0}}));
    EXPECT_EQ(LoadPrizes(context, false), Make(1, {{6, 0}, {5, 1}})); // typed mode ignores the game's key
    // Without a history the game's key is not read.
    history.Close();
    EXPECT_EQ(LoadPrizes(context, true).PrizeSets[0], Make(1, {{6, 0}}).PrizeSets[0]);
}

TEST_F(PrizeStorage, SavingTheDefaultsDeletesTheKey)
{
    const tPrizeSettings custom = Make(1, {{6, 0}, {5, 1}});
    SavePrizes(context, custom, true, true);
    EXPECT_EQ(Stored(QStringLiteral("tiny649")), QStringLiteral("1 (6) (5)")); // the store trims values
    EXPECT_EQ(Stored(QStringLiteral("pick-6")), QStringLiteral("1 (6) (5)"));

    SavePrizes(context, DefaultPrizes(context), true, false);
    EXPECT_EQ(Stored(QStringLiteral("tiny649")), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(QStringLiteral("pick-6")), QStringLiteral("1 (6) (5)")); // not asked to change

    SavePrizes(context, DefaultPrizes(context), false, true);
    EXPECT_EQ(Stored(QStringLiteral("pick-6")), QStringLiteral("<none>"));
    EXPECT_FALSE(config->SectionExists(kPrizeSection) && !config->SectionKeys(kPrizeSection).isEmpty());
}

} // namespace
