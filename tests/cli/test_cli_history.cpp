// tessaro history add: a drawing typed on the command line is written or refused with its reason,
// and a refused one leaves the file as it was.
#include "history/historyedit.h"
#include "history/historywriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Status is the exit code, or -1 when the process did not exit normally, so a crashed run never
// passes as status 0, 1 or 2.
struct tAddRun {
    int Status = -1;
    QString Out, Err;
};

// Runs the built tessaro with the caller's environment minus the two display variables, waiting up
// to 60 seconds for it to finish.
tAddRun RunTessaro(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSARO_BUILD_DIR "/tessaro"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Gives an empty array when the file cannot be opened.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CliHistoryAdd, AddsADrawingOrRefusesItWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("can649.qvh"));
    tHistoryGame game;
    game.Name = QStringLiteral("Lotto 6/49");
    game.PickSize = 6;
    game.DrawSize = 6;
    game.BonusCount = 1;
    // The era's 49 sets the number range that makes 50 out of range in the refused cases below.
    game.Eras = {{QDate(1982, 6, 12), 49, 0}};
    // Each drawing's list holds the six main numbers followed by the bonus in the last slot, the
    // same layout the added drawing is checked against below.
    ASSERT_TRUE(tHistoryWriter::Write(
        path, game,
        {{QDate(2025, 11, 15), 0, {1, 2, 3, 4, 5, 6, 7}}, {QDate(2025, 11, 19), 0, {14, 17, 28, 31, 42, 48, 5}}}));
    // The numbers are unsorted and mixed with spaces and commas; the add sorts them, so "40 3,22 9
    // 11 35" with bonus 12 is reported and stored as 3 9 11 22 35 40 + 12, bringing the file from
    // 2 to 3 drawings.
    const tAddRun added =
        RunTessaro({QStringLiteral("history"), QStringLiteral("add"), path, QStringLiteral("--date"),
                    QStringLiteral("2025-11-22"), QStringLiteral("--numbers"), QStringLiteral("40 3,22 9 11 35"),
                    QStringLiteral("--bonus"), QStringLiteral("12")});
    ASSERT_EQ(added.Status, 0) << qPrintable(added.Err);
    EXPECT_TRUE(
        added.Out.contains(QStringLiteral("added the drawing of 2025-11-22 (3 9 11 22 35 40 + 12); 3 drawings")))
        << qPrintable(added.Out);
    tHistoryEdit edit;
    ASSERT_TRUE(edit.Load(path));
    ASSERT_EQ(edit.Drawings().size(), 3u);
    EXPECT_EQ(edit.Drawings().back(), (tHistoryDrawing{QDate(2025, 11, 22), 0, {3, 9, 11, 22, 35, 40, 12}}));

    // Snapshot after the successful add; every refused case must leave these bytes unchanged.
    const QByteArray now = ReadAll(path);
    // Each case gives the arguments after the path, the expected exit status and words that must
    // appear in stderr: a date already present, a bonus equal to a main number, a number above 49,
    // too few numbers, a future date, a wrong date form, a missing --date and a non-numeric list.
    const struct {
        QStringList args;
        int status;
        const char *words;
    } refused[] = {
        {{QStringLiteral("--date"), QStringLiteral("2025-11-22"), QStringLiteral("--numbers"),
          QStringLiteral("1,2,3,4,5,6"), QStringLiteral("--bonus"), QStringLiteral("7")},
         2,
         "already holds the drawing of 2025-11-22"},
        {{QStringLiteral("--date"), QStringLiteral("2025-11-26"), QStringLiteral("--numbers"),
          QStringLiteral("1,2,3,4,5,6"), QStringLiteral("--bonus"), QStringLiteral("6")},
         2,
         "6 is drawn twice"},
        {{QStringLiteral("--date"), QStringLiteral("2025-11-26"), QStringLiteral("--numbers"),
          QStringLiteral("1,2,3,4,5,50"), QStringLiteral("--bonus"), QStringLiteral("7")},
         2,
         "Number 50 is outside 1 to 49"},
        {{QStringLiteral("--date"), QStringLiteral("2025-11-26"), QStringLiteral("--numbers"),
          QStringLiteral("1,2,3,4,5")},
         2,
         "5 main numbers where 6"},
        {{QStringLiteral("--date"), QStringLiteral("2077-12-31"), QStringLiteral("--numbers"),
          QStringLiteral("1,2,3,4,5,6"), QStringLiteral("--bonus"), QStringLiteral("7")},
         2,
         "still to come"},
        {{QStringLiteral("--date"), QStringLiteral("26.11.2025"), QStringLiteral("--numbers"), QStringLiteral("1")},
         2,
         "is not a date"},
        {{QStringLiteral("--numbers"), QStringLiteral("1")}, 2, "needs --date"},
        {{QStringLiteral("--date"), QStringLiteral("2025-11-26"), QStringLiteral("--numbers"), QStringLiteral("1,x")},
         2,
         "not a list of numbers"},
    };
    // The same file path goes before each case's arguments, so the cases run one after another
    // against one file.
    for (const auto &c : refused) {
        const tAddRun r = RunTessaro(QStringList{QStringLiteral("history"), QStringLiteral("add"), path} + c.args);
        EXPECT_EQ(r.Status, c.status) << c.words << ": " << qPrintable(r.Err);
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.words))) << c.words << ": " << qPrintable(r.Err);
        EXPECT_EQ(ReadAll(path), now) << c.words;
    }
    const tAddRun missing = RunTessaro(
        {QStringLiteral("history"), QStringLiteral("add"), dir.filePath(QStringLiteral("none.qvh")),
         QStringLiteral("--date"), QStringLiteral("2025-11-26"), QStringLiteral("--numbers"), QStringLiteral("1")});
    // An unreadable file exits with 1, apart from the 2 given for refused input.
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("cannot be read"))) << qPrintable(missing.Err);
}
