// One copy per user: the lock in-process, and the built program started twice, and again after
// a copy that was killed left its lock behind.
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The lock file is this name plus ".lock" in the given folder, as the first test checks.
const QString kName = QStringLiteral("KVR091112");

// Checks the condition first, so a condition that already holds returns at once. Each wait
// processes events for up to 50 ms and then sleeps 50 ms, and false comes only once more than
// milliseconds have passed.
bool WaitFor(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

// Runs the built program with home, runtime, config, data and settings folders inside one
// temporary directory.
class ProgramRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        for (const char *sub : {"home", "runtime", "config", "data", "settings"})
            ASSERT_TRUE(QDir(fDir.path()).mkpath(QString::fromLatin1(sub)));
        // Owner-only rights on the runtime folder, as required for an XDG runtime directory.
        QFile::setPermissions(Path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        fProgram = QStringLiteral(TESSARO_BUILD_DIR "/dodoruvo");
        ASSERT_TRUE(QFileInfo::exists(fProgram)) << "build the program (target dodoruvo) before this test";
    }

    void TearDown() override
    {
        // Kills any child still running, waits up to 10 s, and deletes each one, including those
        // left by a test that failed partway.
        for (QProcess *process : fStarted) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
            delete process;
        }
    }

    QString Path(const char *sub) const { return QDir(fDir.path()).filePath(QString::fromLatin1(sub)); }
    // The test assumes the child computes this same path from its XDG_RUNTIME_DIR.
    QString LockFile() const { return tSingleInstance::LockPathFor(kName, Path("runtime")); }

    // The lock file names this process as its holder (read without touching the lock).
    bool LockHeldBy(const QProcess *process) const
    {
        // getLockInfo reads the holder's process id from the file without taking the lock. It
        // returns false when the file is missing or unreadable.
        QLockFile file(LockFile());
        qint64 pid = 0;
        return file.getLockInfo(&pid, nullptr, nullptr) && pid == process->processId();
    }

    QProcess *Start()
    {
        // Recorded before start, so TearDown frees it even if an assertion fails later.
        auto *process = new QProcess;
        fStarted.push_back(process);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Path("home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
        env.insert(QStringLiteral("TESSARO_SETTINGS_DIR"), Path("settings"));
        // The offscreen platform lets the program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(Path("home"));
        process->start(fProgram, {});
        return process;
    }

    QTemporaryDir fDir;
    QString fProgram;
    std::vector<QProcess *> fStarted;
};

} // namespace

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstReleases)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two objects with the same name and folder stand in for two processes.
    tSingleInstance first(kName, dir.path());
    tSingleInstance second(kName, dir.path());
    EXPECT_EQ(first.LockPath(), QDir(dir.path()).filePath(QStringLiteral("KVR091112.lock")));
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Held());
    EXPECT_TRUE(first.Acquire()) << "acquiring again while held is harmless";
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_FALSE(QFileInfo::exists(first.LockPath()));
    EXPECT_TRUE(second.Acquire());
}

TEST(SingleInstance, UnwritableFolderRefusesTheLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = QDir(dir.path()).filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and execute rights only, so no lock file can be created. A user whose rights ignore
    // this makes the test skip.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    tSingleInstance instance(kName, locked);
    EXPECT_FALSE(instance.Acquire());
}

TEST_F(ProgramRun, SecondCopyEndsAtOnceAndAKilledCopyDoesNotBlock)
{
    QProcess *first = Start();
    ASSERT_TRUE(first->waitForStarted(10000));
    // The first copy counts as running only once the lock file names its process id.
    ASSERT_TRUE(WaitFor([&] { return LockHeldBy(first); }, 30000)) << "the first copy took no lock";

    QProcess *second = Start();
    ASSERT_TRUE(second->waitForFinished(15000)) << "the second copy kept running";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running) << "the first copy must not be disturbed";

    // A copy that dies without releasing leaves its lock file behind; the next start takes it.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(LockFile()));

    QProcess *third = Start();
    ASSERT_TRUE(third->waitForStarted(10000));
    // Stops waiting when the third copy either exits or is named in the lock file. The check below
    // tells these two cases apart.
    ASSERT_TRUE(WaitFor([&] { return third->state() != QProcess::Running || LockHeldBy(third); }, 30000));
    EXPECT_EQ(third->state(), QProcess::Running) << "the third copy ended instead of taking over the lock";
    // An in-process holder is refused, which shows the running third copy holds the lock.
    tSingleInstance probe(kName, Path("runtime"));
    EXPECT_FALSE(probe.Acquire()) << "the third copy holds the lock";
}
