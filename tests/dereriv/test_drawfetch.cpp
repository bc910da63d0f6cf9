// The updater's work on the real bundled results, on faulty sources and on downloads from a
// server on 127.0.0.1 that this test runs (including one that breaks off mid-transfer).
#include "base/config.h"
#include "base/davutils_numbers.h"
#include "dereriv/drawfetch.h"
#include "history/qvh.h"
#include "history/qvhlist.h"
#include "history/stateabbrev.h"
#include "dereriv/tinyserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Data rows of a results file (every line after the header that is not blank).
int DataRows(const QString &path)
{
    int rows = 0;
    const auto lines = ReadAll(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            ++rows;
    return rows;
}

class DrawFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(dir.path()));
        folder = dir.filePath(QStringLiteral("history")) + QLatin1Char('/');
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
    }

    tDrawFetchSummary RunWith(tDrawFetchOptions options)
    {
        options.HistoryFolder = folder;
        options.ConnectTimeoutSeconds = 5;
        options.TransferTimeoutSeconds = 20;
        tDrawFetch fetch(options);
        return fetch.Run();
    }

    tDrawFetchSummary RunReal()
    {
        tDrawFetchOptions options;
        options.DataFolder = QStringLiteral(TESSARO_DRAWS_DIR) + QStringLiteral("/..");
        // The bundled games name the publishers' addresses; a test never reaches outside.
        options.Offline = true;
        return RunWith(options);
    }

    // A games file with one small game and its results file in the test's data folder.
    void SmallGame(const QByteArray &results, const QString &url = QString(), bool withSource = true)
    {
        QByteArray games = "[oh5]\nname=Rolling Cash 5\nstate=oh\npick=5\ndraw=5\nbonus=1\npower=1\n"
                           "era1=2020-01-01,39,20\n";
        if (withSource)
            games += "source1=draws/oh5.csv\n";
        if (!url.isEmpty())
            games += "url=" + url.toUtf8() + "\n";
        WriteFile(data + QStringLiteral("games.ini"), games);
        if (withSource)
            WriteFile(data + QStringLiteral("draws/oh5.csv"), results);
    }

    // Drawings three days apart from 1 January 2021; every badEvery-th row has a number out of range.
    static QByteArray SmallResults(int rows, int badEvery = 0)
    {
        QByteArray text = "date,white_balls,red_ball,power_play\n";
        for (int i = 0; i < rows; ++i) {
            const QDate d = QDate(2021, 1, 1).addDays(i * 3);
            const bool bad = badEvery > 0 && i % badEvery == 0;
            text += d.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + "," + QByteArray::number(1 + i % 19) + "|"
                    + QByteArray::number(20 + i % 7) + (bad ? "|36|37|99," : "|36|37|38,")
                    + QByteArray::number(1 + i % 20) + ",2X\n";
        }
        return text;
    }

    QTemporaryDir dir;
    QString folder;
    QString data;
};

} // namespace

TEST_F(DrawFetchTest, BuildsTheBundledGamesIntoAnEmptyFolder)
{
    const tDrawFetchSummary summary = RunReal();
    ASSERT_EQ(summary.Games.size(), 3) << qPrintable(summary.Text());
    EXPECT_TRUE(summary.Problems.isEmpty()) << qPrintable(summary.Problems.join(QLatin1Char('\n')));
    EXPECT_EQ(summary.CountOf(tGameOutcome::Created), 3) << qPrintable(summary.Text());
    EXPECT_EQ(summary.ExitCode(), 0);

    const QString draws = QStringLiteral(TESSARO_DRAWS_DIR) + QLatin1Char('/');
    struct Expect {
        const char *base;
        QStringList files;
        int pick, draw, bonus;
        bool power;
        std::vector<std::pair<QDate, std::pair<int, int>>> eras; // start, high main, high bonus
        QDate last;
    } games[] = {
        {"pb5",
         {QStringLiteral("powerball-1997-2015.csv"), QStringLiteral("powerball-2015-now.csv")},
         5,
         5,
         1,
         true,
         {{QDate(1997, 11, 1), {49, 42}},
          {QDate(2002, 10, 9), {53, 42}},
          {QDate(2005, 8, 31), {55, 42}},
          {QDate(2009, 1, 7), {59, 39}},
          {QDate(2012, 1, 18), {59, 35}},
          {QDate(2015, 10, 7), {69, 26}}},
         QDate(2026, 8, 5)},
        {"mm5",
         {QStringLiteral("megamillions-2010-2017.csv"), QStringLiteral("megamillions-2017-now.csv")},
         5,
         5,
         1,
         true,
         {{QDate(2005, 6, 22), {56, 46}},
          {QDate(2013, 10, 22), {75, 15}},
          {QDate(2017, 10, 31), {70, 25}},
          {QDate(2025, 4, 8), {70, 24}}},
         QDate(2026, 8, 7)},
        {"can649",
         {QStringLiteral("lotto649-1982-2025.csv")},
         6,
         6,
         1,
         false,
         {{QDate(1982, 6, 12), {49, 0}}},
         QDate(2025, 11, 19)},
    };
    for (const auto &g : games) {
        SCOPED_TRACE(g.base);
        const tGameReport *report = nullptr;
        for (const auto &r : summary.Games)
            if (r.BaseName == QLatin1String(g.base))
                report = &r;
        ASSERT_TRUE(report);
        int rows = 0;
        for (const QString &f : g.files)
            rows += DataRows(draws + f);
        // Every row is either in the history or reported as a fault with its file and line.
        EXPECT_EQ(report->DrawingsAfter + report->Faults.size(), rows);
        for (const QString &fault : report->Faults)
            EXPECT_TRUE(fault.contains(QRegularExpression(QStringLiteral("\\.csv:\\d+: ")))) << qPrintable(fault);

        tQvh qvh;
        ASSERT_TRUE(qvh.Open(folder + QLatin1String(g.base) + QStringLiteral(".qvh")));
        EXPECT_EQ(qvh.PickSize(), g.pick);
        EXPECT_EQ(qvh.DrawSize(), g.draw);
        EXPECT_EQ(qvh.BonusCount(), g.bonus);
        EXPECT_EQ(qvh.IsPowerGame(), g.power);
        EXPECT_EQ(qvh.DrawingCount(), report->DrawingsAfter);
        ASSERT_EQ(EraCount(qvh.Eras()), int(g.eras.size()));
        for (int e = 0; e < int(g.eras.size()); ++e) {
            EXPECT_EQ(DayToDate(EraStartDate(qvh.Eras(), e)), g.eras[size_t(e)].first);
            EXPECT_EQ(EraHigh(qvh.Eras(), e), g.eras[size_t(e)].second.first);
            if (g.power) {
                EXPECT_EQ(qvh.BonusHighOfEra(e), g.eras[size_t(e)].second.second);
            }
        }
        EXPECT_EQ(DayToDate(qvh.DrawDate(qvh.DrawingCount())), g.last);
        // Strictly in date order, every number within the era of its date.
        for (int i = 1; i <= qvh.DrawingCount(); ++i) {
            if (i > 1) {
                ASSERT_GT(qvh.DrawDate(i), qvh.DrawDate(i - 1)) << i;
            }
            const auto drawing = qvh.Drawing(i);
            for (int p = 1; p <= g.draw; ++p)
                ASSERT_LE(drawing.Number(p), qvh.HighNumberAt(i)) << i;
        }
    }

    // The known faults of the bundled data are named precisely, and none of them got in.
    const tGameReport &lotto = summary.Games[2];
    const QString faults = lotto.Faults.join(QLatin1Char('\n'));
    EXPECT_TRUE(faults.contains(QStringLiteral("lotto649-1982-2025.csv:3366: "))) << qPrintable(faults);
    EXPECT_TRUE(faults.contains(QStringLiteral("lotto649-1982-2025.csv:2606: "))) << qPrintable(faults);
    tQvh lottoFile;
    ASSERT_TRUE(lottoFile.Open(folder + QStringLiteral("can649.qvh")));
    for (const QDate &wrong : {QDate(2021, 9, 15), QDate(2023, 12, 28)}) {
        const int i = lottoFile.FindDrawing(MakeDateCode(wrong.year(), wrong.month(), wrong.day()));
        EXPECT_NE(DayToDate(lottoFile.DrawDate(i)), wrong);
    }

    // A block of Mega Millions rows filed out of place is sorted in, not lost.
    const tGameReport &mega = summary.Games[1];
    EXPECT_TRUE(mega.Reason.contains(QStringLiteral("lines 569-588"))) << qPrintable(mega.Reason);
    EXPECT_FALSE(mega.Faults.join(QLatin1Char('\n')).contains(QStringLiteral(".csv:570: ")));
    tQvh megaFile;
    ASSERT_TRUE(megaFile.Open(folder + QStringLiteral("mm5.qvh")));
    const int moved = megaFile.FindDrawing(MakeDateCode(2015, 10, 2));
    EXPECT_EQ(DayToDate(megaFile.DrawDate(moved)), QDate(2015, 10, 2));
    EXPECT_EQ(megaFile.Drawing(moved).Number(1), 4);
    EXPECT_EQ(megaFile.Drawing(moved).Number(6), 9);

    // The marker names the default game, the settings name the folder.
    EXPECT_EQ(DefaultHistoryFile(folder), folder + QStringLiteral("pb5.qvh"));
    const tConfig ini(tDrawFetch::SettingsPath(folder));
    EXPECT_EQ(ini.ReadText(QStringLiteral("qvhhttp"), QStringLiteral("qvhpath"), QString()), folder);

    // The catalogue files them under their region and state.
    tStateAbbrev abbrev(QString(), dir.filePath(QStringLiteral("bin/dodoruvo")));
    TQvhList2 list(folder, false, false, &abbrev, QStringLiteral("dodoruvo"));
    struct Listed {
        const char *base, *region, *abbreviation, *state;
        int pick, high;
        QDate last;
    } listed[] = {{"pb5", "USA", "m%", "Multi-State", 5, 69, QDate(2026, 8, 5)},
                  {"mm5", "USA", "m%", "Multi-State", 5, 70, QDate(2026, 8, 7)},
                  {"can649", "INTERNATIONAL", "can", "Canada", 6, 49, QDate(2025, 11, 19)}};
    for (size_t k = 0; k < std::size(listed); ++k) {
        const auto &l = listed[k];
        const int i = list.FindPrimary(QLatin1String(l.base));
        ASSERT_GT(i, 0) << l.base;
        EXPECT_EQ(list.RegionText(i), QLatin1String(l.region));
        EXPECT_EQ(list.Abbreviation(i), QLatin1String(l.abbreviation));
        EXPECT_EQ(list.StateName(i), QLatin1String(l.state));
        EXPECT_EQ(list.PickSize(i), l.pick);
        EXPECT_EQ(list.HighNumber(i), l.high);
        EXPECT_EQ(list.DrawingCount(i), summary.Games[qsizetype(k)].DrawingsAfter);
        EXPECT_EQ(list.LastDrawDate(i), l.last);
    }
    // Powerball is also listed under a participating state.
    bool underNewYork = false;
    for (int i = 1; i <= list.Count(); ++i)
        underNewYork |= list.BaseName(i) == QLatin1String("pb5") && list.Abbreviation(i) == QLatin1String("ny");
    EXPECT_TRUE(underNewYork);
}

TEST_F(DrawFetchTest, SecondRunChangesNothing)
{
    RunReal();
    const QDateTime before = QFileInfo(folder + QStringLiteral("pb5.qvh")).lastModified();
    const tDrawFetchSummary again = RunReal();
    EXPECT_EQ(again.CountOf(tGameOutcome::Unchanged), 3) << qPrintable(again.Text());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("pb5.qvh")).lastModified(), before);
}

TEST_F(DrawFetchTest, BatchProgramBuildsTheHistories)
{
    const QString program = QStringLiteral(TESSARO_BUILD_DIR) + QStringLiteral("/tools/dereriv/dereriv");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the updater is not built";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSARO_DATA_DIR"), QStringLiteral(TESSARO_DRAWS_DIR) + QStringLiteral("/.."));
    env.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--batch"), QStringLiteral("--games"), QStringLiteral("can649"), folder});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("Lotto 6/49 (can649): created"))) << qPrintable(out);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("can649.qvh")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("pb5.qvh")));
    EXPECT_TRUE(ReadAll(folder + QStringLiteral("dereriv.log")).contains("can649"));

    process.start(program, {QStringLiteral("--batch"), QStringLiteral("--bogus"), folder});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
}

TEST_F(DrawFetchTest, UnsoundSourcesLeaveTheOldHistoryUntouched)
{
    SmallGame(SmallResults(40));
    tDrawFetchOptions options;
    options.DataFolder = data;
    ASSERT_EQ(RunWith(options).CountOf(tGameOutcome::Created), 1);
    const QByteArray good = ReadAll(folder + QStringLiteral("oh5.qvh"));
    ASSERT_FALSE(good.isEmpty());

    const QByteArray manyFaults = SmallResults(60, 10);
    struct Case {
        const char *what;
        QByteArray results;
        const char *reason;
    } cases[] = {
        {"unknown layout", "when,what\n1,2\n", "The bundled results"},
        {"fewer drawings than the history has", SmallResults(30), "lack 10 of the drawings"},
        {"too many faulty rows", manyFaults, "not trusted"},
        {"no drawings", "date,white_balls,red_ball,power_play\n", "no drawings"},
    };
    for (const auto &c : cases) {
        SmallGame(c.results);
        const tDrawFetchSummary summary = RunWith(options);
        ASSERT_EQ(summary.Games.size(), 1) << c.what;
        EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Refused) << c.what;
        EXPECT_TRUE(summary.Games[0].Reason.contains(QLatin1String(c.reason)))
            << c.what << ": " << qPrintable(summary.Games[0].Reason);
        EXPECT_EQ(summary.ExitCode(), 1);
        EXPECT_EQ(ReadAll(folder + QStringLiteral("oh5.qvh")), good) << c.what;
    }

    // A single faulty row is left out and named; the rest is written.
    QByteArray oneFault = SmallResults(50);
    oneFault.replace("05/16/2021", "13/16/2021"); // row 46, a drawing the history does not hold yet
    SmallGame(oneFault);
    const tDrawFetchSummary summary = RunWith(options);
    ASSERT_EQ(summary.Games[0].Outcome, tGameOutcome::Updated) << qPrintable(summary.Text());
    EXPECT_EQ(summary.Games[0].DrawingsAfter, 49);
    ASSERT_EQ(summary.Games[0].Faults.size(), 1);
    EXPECT_TRUE(summary.Games[0].Faults[0].contains(QStringLiteral("oh5.csv:47: ")))
        << qPrintable(summary.Games[0].Faults[0]);
}

// A history whose drawings break the game's rules is never kept as the old history: before, the
// changed drawing was compared with the results and the damaged file was left in place.
TEST_F(DrawFetchTest, DamagedHistoryIsBuiltAgain)
{
    SmallGame(SmallResults(40));
    tDrawFetchOptions options;
    options.DataFolder = data;
    ASSERT_EQ(RunWith(options).CountOf(tGameOutcome::Created), 1);
    const QString path = folder + QStringLiteral("oh5.qvh");
    const QByteArray good = ReadAll(path);
    // The first change of a drawing byte that breaks a rule (a number twice or out of range).
    QByteArray damaged;
    for (int at = kQvhHeaderSize; at < good.size() && damaged.isEmpty(); ++at) {
        QByteArray bytes = good;
        bytes[at] = char(uint8_t(bytes[at]) ^ 0x3F);
        tQvh q;
        if (!q.OpenData(bytes) && q.LastError().contains(QLatin1String("is damaged: drawing")))
            damaged = bytes;
    }
    ASSERT_FALSE(damaged.isEmpty());
    WriteFile(path, damaged);

    const tDrawFetchSummary summary = RunWith(options);
    ASSERT_EQ(summary.Games.size(), 1);
    EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Updated) << qPrintable(summary.Text());
    EXPECT_TRUE(summary.Games[0].Reason.contains(QLatin1String("was damaged (The history file is damaged: drawing")))
        << qPrintable(summary.Games[0].Reason);
    EXPECT_EQ(ReadAll(path), good);
}

TEST_F(DrawFetchTest, FavouritesComeFirstAndCancelWritesNothing)
{
    WriteFile(tDrawFetch::SettingsPath(folder), "[qvhhttp]\r\nfavorites=can649,nothere\r\n");
    tDrawFetchOptions options;
    options.DataFolder = QStringLiteral(TESSARO_DRAWS_DIR) + QStringLiteral("/..");
    options.HistoryFolder = folder;
    options.Offline = true;
    tDrawFetch fetch(options);
    ASSERT_TRUE(fetch.Prepare());
    ASSERT_EQ(fetch.Games().size(), 3);
    EXPECT_EQ(fetch.Games()[0].BaseName, QStringLiteral("can649"));
    fetch.Cancel();
    const tDrawFetchSummary summary = fetch.Run();
    EXPECT_TRUE(summary.Cancelled);
    EXPECT_EQ(summary.CountOf(tGameOutcome::Cancelled), 3);
    EXPECT_EQ(summary.ExitCode(), 3);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.qvh")}).isEmpty());
    // The chooser's favourites are kept.
    const tConfig ini(tDrawFetch::SettingsPath(folder));
    EXPECT_EQ(ini.ReadText(QStringLiteral("qvhhttp"), QStringLiteral("favorites"), QString()),
              QStringLiteral("can649,nothere"));
}

TEST_F(DrawFetchTest, DownloadAddsDrawingsAndABrokenTransferChangesNothing)
{
    const QByteArray first = SmallResults(40);
    tDrawFetchOptions options;
    options.DataFolder = data;

    // Only a download address: the history comes from the server.
    {
        tTinyServer server(tTinyServer::Ok(first));
        SmallGame(QByteArray(), server.Url(), false);
        const tDrawFetchSummary summary = RunWith(options);
        ASSERT_EQ(summary.Games.size(), 1);
        EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Created) << qPrintable(summary.Text());
        EXPECT_TRUE(summary.Games[0].Downloaded);
        EXPECT_EQ(summary.Games[0].DrawingsAfter, 40);
        EXPECT_EQ(server.Requests(), 1);
    }
    const QByteArray good = ReadAll(folder + QStringLiteral("oh5.qvh"));

    const QByteArray longer = SmallResults(60);
    const QByteArray differing = QByteArray(first).replace("|36|37|38,1,", "|36|37|39,1,");
    struct Case {
        const char *what;
        QByteArray response;
        qsizetype sendOnly;
        const char *reason;
    } cases[] = {
        {"broken off mid-transfer", tTinyServer::Ok(longer), tTinyServer::Ok(longer).size() / 2, "download"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", -1, "404"},
        {"closed at once", QByteArray(), 0, "download"},
        {"changes a drawing the history holds", tTinyServer::Ok(differing), -1, "change the drawing of 2021-01-01"},
    };
    for (const auto &c : cases) {
        tTinyServer server(c.response, c.sendOnly);
        SmallGame(QByteArray(), server.Url(), false);
        const tDrawFetchSummary summary = RunWith(options);
        ASSERT_EQ(summary.Games.size(), 1) << c.what;
        EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Refused) << c.what << ": " << qPrintable(summary.Text());
        EXPECT_TRUE(summary.Games[0].Reason.contains(QLatin1String(c.reason)))
            << c.what << ": " << qPrintable(summary.Games[0].Reason);
        EXPECT_EQ(ReadAll(folder + QStringLiteral("oh5.qvh")), good) << c.what;
    }

    // Bundled results plus a download that continues them, and one that contradicts them.
    {
        tTinyServer server(tTinyServer::Ok(longer));
        SmallGame(first, server.Url(), true);
        const tDrawFetchSummary summary = RunWith(options);
        EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Updated) << qPrintable(summary.Text());
        EXPECT_EQ(summary.Games[0].DrawingsAfter, 60);
    }
    {
        tTinyServer server(tTinyServer::Ok(QByteArray(longer).replace("|36|37|38,1,", "|36|37|39,1,")));
        SmallGame(longer, server.Url(), true);
        const tDrawFetchSummary summary = RunWith(options);
        EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Refused) << qPrintable(summary.Text());
        EXPECT_TRUE(summary.Games[0].Reason.contains(QStringLiteral("differs"))) << qPrintable(summary.Games[0].Reason);
    }
    // Offline: no request is made.
    {
        tTinyServer server(tTinyServer::Ok(longer));
        SmallGame(longer, server.Url(), true);
        options.Offline = true;
        const tDrawFetchSummary summary = RunWith(options);
        EXPECT_EQ(server.Requests(), 0);
        EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Unchanged) << qPrintable(summary.Text());
    }
}

TEST_F(DrawFetchTest, OversizedDownloadIsRefused)
{
    tTinyServer server(tTinyServer::Ok(SmallResults(200)));
    const auto result = DownloadToMemory(server.Url(), 1000, 5, 20);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Data.isEmpty());
    EXPECT_TRUE(result.Error.contains(QStringLiteral("larger"))) << qPrintable(result.Error);
    const auto refused = DownloadToMemory(QStringLiteral("file:///etc/passwd"), 100000, 5, 20);
    EXPECT_FALSE(refused.Ok);
}
