// The crash reporter: a process that dies of a fatal signal leaves a report in its settings folder
// naming the signal, with a backtrace, the end of the run log and the settings file's path. Each
// crash happens in a child: this test program run again on the disabled child test below.
#include "history/programfolders.h"

#include "base/runlog.h"

#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

constexpr char kChildFolder[] = "TESSARO_CRASH_CHILD_FOLDER";
constexpr char kChildHow[] = "TESSARO_CRASH_CHILD_HOW";
constexpr char kReportTag[] = "crash report at: ";
constexpr int kLogLines = 300; // several times what a report could hold whole

QString SettingsFile(const QString &folder)
{
    return folder + QStringLiteral("/dodoruvo.ini");
}

QByteArray LastLogMessage()
{
    return "the last step before the crash";
}

} // namespace

// Run only as the child of CrashReport.*: installs the reporter, logs, then dies as told.
TEST(CrashReport, DISABLED_Child)
{
    const QString folder = qEnvironmentVariable(kChildFolder);
    const QByteArray how = qgetenv(kChildHow);
    if (folder.isEmpty())
        GTEST_SKIP();
    // No core file from the crashes made on purpose.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0);

    StartLog(SettingsFile(folder), true);
    for (int i = 1; i <= kLogLines; ++i)
        LogFormat("step %04d of the work before the crash", i);
    LogLine(QString::fromLatin1(LastLogMessage()));
    InstallCrashReporter(folder, LogFilePath(), SettingsFile(folder));
    std::printf("%s%s\n", kReportTag, qUtf8Printable(CrashReportPath()));
    std::fflush(stdout);

    if (how == "null") {
        volatile int *volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "raise-fpe") {
        std::raise(SIGFPE);
    } else if (how == "raise-bus") {
        std::raise(SIGBUS);
    } else if (how == "raise-ill") {
        std::raise(SIGILL);
    }
    // "none": a normal end.
}

TEST(CrashReport, ChildDiesOfItsSignalAndLeavesItsReport)
{
    const struct Case {
        const char *how;
        int signal; // 0: the child ends normally
    } cases[] = {
        {"null", SIGSEGV},     {"abort", SIGABRT},    {"raise-fpe", SIGFPE},
        {"raise-bus", SIGBUS}, {"raise-ill", SIGILL}, {"none", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString settings = dir.filePath(QStringLiteral("settings"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildFolder), settings);
        env.insert(QString::fromLatin1(kChildHow), QString::fromLatin1(c.how));
        for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(QString::fromLatin1(var), dir.path());
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(dir.path());
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CrashReport.DISABLED_Child"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();

        if (c.signal == 0) {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_EQ(QDir(settings).entryList(QDir::Files), QStringList({"dodoruvo.log"}))
                << "a report without a crash";
            continue;
        }
        // Killed by the very signal: the reporter hands it on instead of ending the process
        // some other way.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), c.signal) << output.toStdString();

        const qsizetype tag = output.indexOf(kReportTag);
        ASSERT_GE(tag, 0) << output.toStdString();
        const qsizetype from = tag + qsizetype(std::strlen(kReportTag));
        const QString reportPath = QString::fromUtf8(output.mid(from, output.indexOf('\n', from) - from));
        EXPECT_EQ(QFileInfo(reportPath).absolutePath(), settings);
        QStringList files = QDir(settings).entryList(QDir::Files);
        files.sort();
        QStringList expected{QStringLiteral("dodoruvo.log"), QFileInfo(reportPath).fileName()};
        expected.sort();
        EXPECT_EQ(files, expected);

        const QByteArray report = FileBytes(reportPath);
        ASSERT_FALSE(report.isEmpty());
        const std::string text = report.toStdString();
        EXPECT_TRUE(report.contains(QByteArray("Signal: ") + strsignal(c.signal))) << text;
        EXPECT_TRUE(report.contains(QFile::encodeName(SettingsFile(settings)))) << text;

        // The backtrace: frames of this program (backtrace_symbols_fd names each frame's file).
        const QByteArray program = QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        int frames = 0, ownFrames = 0;
        for (const QByteArray &line : report.split('\n')) {
            if (line.contains("[0x")) {
                ++frames;
                ownFrames += line.contains(program);
            }
        }
        EXPECT_GE(frames, 3) << text;
        EXPECT_GE(ownFrames, 1) << text;

        // The end of the run log, verbatim; the log is far longer than the part that counts.
        const QByteArray log = FileBytes(settings + QStringLiteral("/dodoruvo.log"));
        ASSERT_TRUE(log.contains(LastLogMessage()));
        EXPECT_TRUE(report.contains(log.right(1000))) << text;
    }
}
