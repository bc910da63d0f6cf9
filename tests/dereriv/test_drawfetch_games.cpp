// The updater's games file: the shipped one, and faults each refused with the line that shows it.
#include "history/gamesfile.h"
#include "history/stateabbrev.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const char kGood[] = "[drawfetch]\n"
                     "default=oh5\n"
                     "[oh5]\n"
                     "name=Rolling Cash 5\n"
                     "state=oh\n"
                     "pick=5\n"
                     "draw=5\n"
                     "era1=2000-01-01,39,0\n"
                     "source1=draws/oh5.csv\n";

} // namespace

TEST(GamesFile, ShippedFileHoldsTheBundledGamesWithTheirRealEras)
{
    const tGamesFile games = LoadGamesFile(BundledDataFolder() + QStringLiteral("games.ini"));
    EXPECT_TRUE(games.Problems.isEmpty()) << qPrintable(games.Problems.join(QLatin1Char('\n')));
    ASSERT_EQ(games.Games.size(), 3);
    EXPECT_EQ(games.DefaultGame, QStringLiteral("pb5"));

    const tGameDef *pb = games.Find(QStringLiteral("PB5"));
    ASSERT_TRUE(pb);
    EXPECT_EQ(pb->Name, QStringLiteral("Powerball"));
    EXPECT_TRUE(pb->Power);
    EXPECT_EQ(pb->Pick, 5);
    EXPECT_EQ(pb->Draw, 5);
    EXPECT_EQ(pb->Bonus, 1);
    ASSERT_EQ(pb->Eras.size(), 6);
    EXPECT_EQ(pb->Eras.last(), (tGameEra{QDate(2015, 10, 7), 69, 26}));
    EXPECT_EQ(pb->EraOn(QDate(2010, 6, 1)), (tGameEra{QDate(2009, 1, 7), 59, 39}));
    EXPECT_EQ(pb->EraOn(QDate(1990, 1, 1)).HighMain, 49);

    const tGameDef *mm = games.Find(QStringLiteral("mm5"));
    ASSERT_TRUE(mm);
    EXPECT_EQ(mm->Eras.size(), 4);
    EXPECT_EQ(mm->EraOn(QDate(2025, 4, 8)).HighBonus, 24);
    EXPECT_EQ(mm->EraOn(QDate(2025, 4, 4)).HighBonus, 25);

    const tGameDef *lotto = games.Find(QStringLiteral("can649"));
    ASSERT_TRUE(lotto);
    EXPECT_FALSE(lotto->Power);
    EXPECT_EQ(lotto->Pick, 6);
    EXPECT_EQ(lotto->Eras.first().HighBonus, 0);
    for (const auto &game : games.Games)
        for (const QString &source : game.Sources)
            EXPECT_TRUE(QFile::exists(BundledDataFolder() + source)) << qPrintable(source);
}

TEST(GamesFile, FaultyGameIsRefusedWithItsLineAndTheOthersLoad)
{
    struct Case {
        const char *edit;  // a line of the second game: its state, its draw size or one more key
        int line;          // line the problem must name
        const char *words; // part of the problem text
    } cases[] = {
        {"state=ny", 13, "state code"},
        {"era2=1999-01-01,39,0", 17, "date order"},
        {"era2=2001-01-01,100,0", 17, "era"},
        {"source2=../../etc/passwd", 17, "inside the data folder"},
        {"source2=/etc/passwd", 17, "inside the data folder"},
        {"url=ftp://example.org/x.csv", 17, "http"},
        {"power=1", 17, "bonus count"},
        {"draw=30", 14, "draw size"},
    };
    for (const auto &c : cases) {
        // Lines 10 … 17 hold a second game, with the edited line in its place.
        QByteArray text = kGood;
        text += QByteArray("[oh6]\nname=Classic Lotto\npick=6\n");
        const QByteArray edit(c.edit);
        text += edit.startsWith("state=") ? edit + "\n" : QByteArray("state=oh\n");          // 13
        text += edit.startsWith("draw=") ? QByteArray("draw=30\n") : QByteArray("draw=6\n"); // 14
        text += "era1=2000-01-01,49,0\n";                                                    // 15
        text += "source1=draws/oh6.csv\n";                                                   // 16
        if (!edit.startsWith("state=") && !edit.startsWith("draw="))
            text += edit + "\n"; // 17
        const tGamesFile games = ParseGamesFile(text);
        ASSERT_EQ(games.Games.size(), 1) << c.edit;
        EXPECT_EQ(games.Games.first().BaseName, QStringLiteral("oh5"));
        ASSERT_EQ(games.Problems.size(), 1) << c.edit;
        EXPECT_TRUE(games.Problems.first().startsWith(QStringLiteral("games.ini line %1:").arg(c.line)))
            << qPrintable(games.Problems.first());
        EXPECT_TRUE(games.Problems.first().contains(QLatin1String(c.words))) << qPrintable(games.Problems.first());
    }
}

TEST(GamesFile, DefaultFallsBackToTheFirstGame)
{
    QByteArray text = kGood;
    text.replace("default=oh5", "default=zz9");
    const tGamesFile games = ParseGamesFile(text);
    EXPECT_EQ(games.DefaultGame, QStringLiteral("oh5"));
    EXPECT_EQ(games.Problems.size(), 1);
    EXPECT_TRUE(ParseGamesFile(QByteArray()).Games.isEmpty());
    EXPECT_FALSE(LoadGamesFile(QStringLiteral("/nonexistent/games.ini")).Problems.isEmpty());
}
