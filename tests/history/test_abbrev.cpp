// The state abbreviation table: where it lies, the bundled default, and look-ups.
#include "history/gamesfile.h"
#include "history/stateabbrev.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class AbbrevTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("xdg")));
    }
    QTemporaryDir dir;
    QString root;
};

} // namespace

TEST_F(AbbrevTest, FolderFollowsTheSuiteLayout)
{
    WriteFile(root + QStringLiteral("suite/vadaro"), "menu");
    struct Case {
        QString program;
        QString folder;
    } cases[] = {
        // Not in the suite layout: the maker's folder under the user's data folder.
        {root + QStringLiteral("bin/dodoruvo"), root + QStringLiteral("xdg/quorvex/")},
        {root + QStringLiteral("other/mt/dodoruvo"), root + QStringLiteral("xdg/quorvex/")},
        // In it: the parent of the program's folder, or the updater's own folder.
        {root + QStringLiteral("suite/mt/dodoruvo"), root + QStringLiteral("suite/")},
        {root + QStringLiteral("suite/mt/dereriv"), root + QStringLiteral("suite/mt/")},
        {root + QStringLiteral("suite/vadaro"), root},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tStateAbbrev::AbbrevFolder(c.program), c.folder) << qPrintable(c.program);
}

TEST_F(AbbrevTest, BundledTableIsInstalledWhenMissingAndNeverOverwritten)
{
    {
        tStateAbbrev abbrev(QString(), root + QStringLiteral("bin/dodoruvo"));
        EXPECT_EQ(abbrev.AbbrevPath(), root + QStringLiteral("xdg/quorvex/abbrev.dat"));
        EXPECT_EQ(abbrev.CommonIniPath(), root + QStringLiteral("xdg/quorvex/qvCommon.ini"));
        EXPECT_TRUE(QFile::exists(abbrev.AbbrevPath()));
        EXPECT_EQ(abbrev.NameOfAbbreviation(QStringLiteral("oh")), QStringLiteral("Ohio"));
    }
    WriteFile(root + QStringLiteral("xdg/quorvex/abbrev.dat"), "Oh=Buckeye State\r\n");
    tStateAbbrev abbrev(QString(), root + QStringLiteral("bin/dodoruvo"));
    EXPECT_EQ(abbrev.NameOfAbbreviation(QStringLiteral("OH")), QStringLiteral("Buckeye State"));
    EXPECT_EQ(abbrev.Count(), 1);
}

TEST_F(AbbrevTest, LookupsIgnoreCaseAndSplitTheOtherCodes)
{
    tStateAbbrev abbrev(QString(), root + QStringLiteral("bin/dodoruvo"));
    abbrev.LoadText("; comment\r\nNy=New York;Nj,Ct\r\nnj=New Jersey\r\nbroken line\r\n=no key\r\n"
                    "{favorites}=|a [A]<b>{c}|\r\nNy=Second wins nothing\r\n");
    struct Case {
        const char *code, *name, *others;
    } cases[] = {{"ny", "New York", "Nj,Ct"},
                 {"NY", "New York", "Nj,Ct"},
                 {"Nj", "New Jersey", ""},
                 {"xx", "", ""},
                 {"", "", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(abbrev.NameOfAbbreviation(QLatin1String(c.code)), QLatin1String(c.name)) << c.code;
        EXPECT_EQ(abbrev.OtherAbbreviations(QLatin1String(c.code)), QLatin1String(c.others)) << c.code;
    }
    EXPECT_TRUE(abbrev.HasKey(QStringLiteral("{FAVORITES}")));
    abbrev.RemoveKey(QStringLiteral("{favorites}"));
    EXPECT_FALSE(abbrev.HasKey(QStringLiteral("{favorites}")));
}

TEST_F(AbbrevTest, OversizedTableIsLeftUnread)
{
    QByteArray huge = "Oh=Ohio\n";
    huge += QByteArray(kMaxAbbrevFileSize, 'x');
    WriteFile(root + QStringLiteral("xdg/quorvex/abbrev.dat"), huge);
    tStateAbbrev abbrev(QString(), root + QStringLiteral("bin/dodoruvo"));
    EXPECT_EQ(abbrev.Count(), 0);
}

TEST_F(AbbrevTest, ShippedTableNamesEveryBundledGame)
{
    tStateAbbrev abbrev(QString(), root + QStringLiteral("bin/dodoruvo"));
    const tGamesFile games = LoadGamesFile(BundledDataFolder() + QStringLiteral("games.ini"));
    ASSERT_FALSE(games.Games.isEmpty());
    for (const auto &game : games.Games) {
        const QString name = abbrev.NameOfAbbreviation(game.StateCode);
        EXPECT_FALSE(name.isEmpty()) << qPrintable(game.BaseName);
        for (const QString &other :
             abbrev.OtherAbbreviations(game.StateCode).split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_FALSE(abbrev.NameOfAbbreviation(other).isEmpty()) << qPrintable(other);
    }
    EXPECT_TRUE(abbrev.NameOfAbbreviation(QStringLiteral("pb")).startsWith(QLatin1String("Multi-")));
    EXPECT_EQ(abbrev.NameOfAbbreviation(QStringLiteral("on")), QStringLiteral("Ontario"));
}
