// The program installed into a prefix as a user installs it: what lands where, the installed
// program started offscreen, a second start, and saved wheels that outlive the build folder.

#include "core/savedwheels.h"
#include "support/fixtures.h"
#include "support/wheel_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

class Installed : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Into the user's own prefix (~/.local) of a home of the suite's own.
        homeDir = new QTemporaryDir;
        QProcess install;
        install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(TESSARO_BUILD_DIR),
                                                QStringLiteral("--prefix"), Prefix(QString())});
        installed = install.waitForFinished(120000) && install.exitCode() == 0;
        if (!installed)
            installLog = install.readAllStandardOutput() + install.readAllStandardError();
    }
    static void TearDownTestSuite()
    {
        delete homeDir;
        homeDir = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(installed) << installLog.constData();
        ASSERT_TRUE(home.isValid());
        for (const char *sub : {"data", "config", "runtime"})
            QDir(home.path()).mkpath(QLatin1String(sub));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), homeDir->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("TESSARO_SETTINGS_DIR"));
        environment.remove(QStringLiteral("TESSARO_OLD_SETTINGS_DIR"));
    }

    static QString Prefix(const QString &relative)
    {
        return homeDir->filePath(QStringLiteral(".local/") + relative);
    }
    QString DataFolder() const { return home.filePath(QStringLiteral("data/quorvex/kvrx/")); }

    // Starts program and waits until its run log says the settings object is made.
    bool StartAndWait(QProcess &process, const QString &program)
    {
        process.setProcessEnvironment(environment);
        process.start(program, {});
        if (!process.waitForStarted(10000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
            if (FileBytes(DataFolder() + QStringLiteral("dodoruvo.log")).contains("InitConfig.done"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static void Stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    static inline QTemporaryDir *homeDir = nullptr;
    static inline bool installed = false;
    static inline QByteArray installLog;
    QTemporaryDir home;
    QProcessEnvironment environment;
};

} // namespace

TEST_F(Installed, EverythingLandsInTheStandardPlaces)
{
    for (const char *file : {"bin/dodoruvo", "bin/dereriv", "bin/tessaro", "share/tessaro/games.ini", "share/tessaro/abbrev.dat",
                             "share/tessaro/draws/lotto649-1982-2025.csv", "share/applications/tessaro.desktop",
                             "share/icons/hicolor/256x256/apps/tessaro.png", "share/tessaro/help/index.html",
                             "share/tessaro/help/style.css", "share/tessaro/release-notes.txt"})
        EXPECT_TRUE(QFileInfo(Prefix(QLatin1String(file))).isFile()) << file;
    EXPECT_TRUE(QFileInfo(Prefix(QStringLiteral("bin/dodoruvo"))).isExecutable());
    const QByteArray entry = FileBytes(Prefix(QStringLiteral("share/applications/tessaro.desktop")));
    EXPECT_TRUE(entry.contains("Exec=" + QFile::encodeName(Prefix(QStringLiteral("bin/dodoruvo"))) + "\n"))
        << entry.constData();

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.start(validator, {Prefix(QStringLiteral("share/applications/tessaro.desktop"))});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().constData();
    EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty());
}

TEST_F(Installed, TheInstalledProgramKeepsItsFilesInTheDataFolderAndStartsOnce)
{
    QProcess first;
    ASSERT_TRUE(StartAndWait(first, Prefix(QStringLiteral("bin/dodoruvo"))))
        << first.readAllStandardError().constData();

    // A second start hands over to the running copy and ends at once.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(Prefix(QStringLiteral("bin/dodoruvo")), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);

    // Nothing beside the installed programs.
    EXPECT_EQ(QDir(Prefix(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("dereriv"), QStringLiteral("dodoruvo"), QStringLiteral("tessaro")}));
}

TEST_F(Installed, SavedWheelsOfABuildFolderOutliveIt)
{
    // A build folder as an earlier version ran from: its program, settings and store side by side.
    QTemporaryDir build;
    ASSERT_TRUE(QFile::copy(Prefix(QStringLiteral("bin/dodoruvo")), build.filePath(QStringLiteral("dodoruvo"))));
    QFile cache(build.filePath(QStringLiteral("CMakeCache.txt")));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.close();
    QFile ini(build.filePath(QStringLiteral("dodoruvo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[mirakvrx]\r\nLastBetsize=5\r\n");
    ini.close();
    {
        tSavedWheels store(build.filePath(QStringLiteral("dodoruvo.sw")));
        ASSERT_TRUE(store.IsOpen());
        tFilteredWheel wheel(SequentialWheel(6, 9, 0, 49));
        wheel.SetReference(QStringLiteral("keep me"));
        ASSERT_TRUE(store.Add(wheel));
    }

    QProcess program;
    ASSERT_TRUE(StartAndWait(program, build.filePath(QStringLiteral("dodoruvo"))))
        << program.readAllStandardError().constData();
    Stop(program);
    EXPECT_FALSE(QFileInfo::exists(build.filePath(QStringLiteral("dodoruvo.sw"))));
    EXPECT_FALSE(QFileInfo::exists(build.filePath(QStringLiteral("dodoruvo.log"))));
    ASSERT_TRUE(build.remove());

    tSavedWheels store(DataFolder() + QStringLiteral("dodoruvo.sw"));
    ASSERT_TRUE(store.IsOpen());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.EntryReference(0), QStringLiteral("keep me"));
    EXPECT_TRUE(FileBytes(DataFolder() + QStringLiteral("dodoruvo.ini")).contains("LastBetsize"));
}
