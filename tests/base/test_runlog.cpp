// The run log: line format, switching on, the start line, literal text, and failures that
// must not stop the program.
#include "base/davutils_numbers.h"
#include "base/runlog.h"
#include "base/settingspath.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The log's messages; every line must end in CR LF.
QStringList LogMessages(const QString &path)
{
    for (const QByteArray &line : FileBytes(path).split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << line.constData();
    return RunLogMessages(path);
}

class RunLog : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString settings() const { return dir.filePath(QStringLiteral("logs/prog.ini")); }
    QString log() const { return dir.filePath(QStringLiteral("logs/prog.log")); }
    void SetUp() override { SetProgramCommandLineOverride(QString()); }
    void TearDown() override
    {
        StopLog();
        ClearProgramOverrides();
    }
};

} // namespace

TEST(RunLogLine, FormatsTimeMessageAndMemory)
{
    const QDateTime at(QDate(2026, 12, 13), QTime(2, 29, 29, 5));
    EXPECT_EQ(FormatLogLine(at, QStringLiteral("InitConfig.done"), 4182016),
              "261213 02:29:29.5 InitConfig.done[Mem: 4,182,016]\r\n");
    const QDateTime later(QDate(2027, 1, 2), QTime(23, 5, 9, 480));
    EXPECT_EQ(FormatLogLine(later, QStringLiteral("x"), 0), "270102 23:05:09.480 x[Mem: 0]\r\n");
}

TEST_F(RunLog, OffUnlessEnabledOrAskedForOnTheCommandLine)
{
    StartLog(settings(), false);
    EXPECT_FALSE(LoggingOn());
    EXPECT_TRUE(LogLine(QStringLiteral("dropped")).isEmpty());
    EXPECT_TRUE(LogFormat("dropped %d", 1).isEmpty());
    EXPECT_FALSE(QFile::exists(log()));

    SetProgramCommandLineOverride(QStringLiteral("--x /LOG"));
    StartLog(settings(), false);
    EXPECT_TRUE(LoggingOn());
    EXPECT_EQ(LogFilePath(), log());
}

TEST_F(RunLog, StartReplacesTheOldLogAndWritesLinesLiterally)
{
    QDir().mkpath(dir.filePath(QStringLiteral("logs")));
    {
        QFile old(log());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old run\r\n");
    }
    StartLog(settings(), true);
    EXPECT_EQ(LogLine(QStringLiteral("100% done %d %s")), "100% done %d %s");
    EXPECT_EQ(LogFormat("Qvvers.GetUpgrade.Filesize %d of %s", 42, "x.bin"), "Qvvers.GetUpgrade.Filesize 42 of x.bin");
    EXPECT_EQ(LogMessages(log()), QStringList({"== Logging Initialized. Build " + ProgramVersionText(),
                                               "100% done %d %s", "Qvvers.GetUpgrade.Filesize 42 of x.bin"}));
}

TEST_F(RunLog, ALineThatCannotBeWrittenIsDroppedAndLoggingGoesOn)
{
    StartLog(settings(), true);
    ASSERT_TRUE(QFile::remove(log()));
    ASSERT_TRUE(QDir().mkdir(log())); // the log path is now a folder
    EXPECT_TRUE(LogLine(QStringLiteral("lost")).isEmpty());
    EXPECT_TRUE(LoggingOn());
    ASSERT_TRUE(QDir(log()).removeRecursively());
    EXPECT_EQ(LogLine(QStringLiteral("back")), "back"); // the file is created again
    EXPECT_EQ(LogMessages(log()), QStringList({"back"}));
}
