// The built updater under a file-size limit (ulimit -f): a history that would pass the limit is
// refused with the system's reason, as on a full disk, instead of the system ending the updater.
#include "dereriv/smallgame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(UpdaterFileSizeLimit, AHistoryPastTheLimitIsRefusedAndTheOldOneKept)
{
    const QString updater = QStringLiteral(TESSARO_BUILD_DIR "/tools/dereriv/dereriv");
    if (!QFileInfo::exists(updater))
        GTEST_SKIP() << "the updater is not built";
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString folder = dir.filePath(QStringLiteral("history")) + u'/';
    const QString data = dir.filePath(QStringLiteral("data")) + u'/';
    QDir().mkpath(home);
    QDir().mkpath(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"TESSARO_DATA_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QLatin1String(name), home);
    const auto run = [&](qint64 limitBytes, int &status, QString &err) {
        QProcess p;
        p.setProcessEnvironment(env);
        if (limitBytes > 0)
            p.setChildProcessModifier([limitBytes] {
                const struct rlimit limit {
                    rlim_t(limitBytes), rlim_t(limitBytes)
                };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        p.start(updater,
                {QStringLiteral("--batch"), QStringLiteral("--offline"), QStringLiteral("--data"), data, folder});
        ASSERT_TRUE(p.waitForFinished(120000));
        status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // The game's line on standard error, the summary with the reason on standard output.
        err = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    };

    SmallGameData(data, 40);
    int status = -1;
    QString err;
    run(0, status, err);
    ASSERT_EQ(status, 0) << err.toStdString();
    const QString history = folder + QStringLiteral("oh5.qvh");
    const QByteArray old = Bytes(history);
    ASSERT_FALSE(old.isEmpty());
    ASSERT_LT(old.size(), 4096);
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    // Enough drawings to pass 16 KiB.
    SmallGameData(data, 4000);
    run(16384, status, err);
    EXPECT_EQ(status, 1) << "ended by the system or not refused: " << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("oh5.qvh could not be written (File too large)"))) << err.toStdString();
    EXPECT_EQ(Bytes(history), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
}
