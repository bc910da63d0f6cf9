// The program's settings at exit under a file-size limit (ulimit -f): the program, which
// ignores the file-size signal from its main, tells the player why the settings were not saved
// and ends normally, with the old settings file kept and no temporary file left.
#include "base/davutils_numbers.h"
#include "base/settingspath.h"
#include "base/sizelimitsignal.h"
#include "support/fixtures.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/mainform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr char kChildFolder[] = "TESSARO_FILESIZE_FOLDER";

QString Sub(const QString &root, const char *sub)
{
    return QDir(root).filePath(QString::fromLatin1(sub));
}

} // namespace

// Run by the test below in a child process with the limit set.
TEST(SettingsAtExit, DISABLED_ChildClosesTheProgram)
{
    const QString root = qEnvironmentVariable(kChildFolder);
    ASSERT_FALSE(root.isEmpty());
    IgnoreFileSizeSignal();
    UseHomeFolder(Sub(root, "home"));
    qputenv("XDG_RUNTIME_DIR", Sub(root, "runtime").toUtf8());
    SetSettingsFolderOverride(Sub(root, "settings"));
    SetProgramFilePathOverride(QDir(Sub(root, "program")).filePath(QStringLiteral("dodoruvo")));
    SetProgramCommandLineOverride(QString());
    SetMessageBoxRunner([](QMessageBox &box) {
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(box.text().simplified()));
        return int(QMessageBox::Ok);
    });
    {
        TKvrMainForm form;
        ASSERT_FALSE(form.CreationFailed());
        ASSERT_NE(form.Config(), nullptr);
        // A setting that takes the file past the limit.
        form.Config()->WriteText(form.Config()->ProgramSection(), QStringLiteral("Padding"), QString(),
                                 QString(40000, u'p'));
    }
    std::fflush(stderr);
}

TEST(SettingsAtExit, AFileSizeLimitKeepsTheOldSettingsAndIsTold)
{
    QTemporaryDir dir;
    for (const char *sub : {"home", "runtime", "settings", "program"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
    QFile::setPermissions(Sub(dir.path(), "runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString settings = Sub(dir.path(), "settings/dodoruvo.ini");
    const QByteArray old =
        "[mirakvrx]\r\nlastversion=" + ProgramVersionText().toUtf8() + "\r\nCheckVersion=0\r\nCheckNews=0\r\n";
    {
        QFile ini(settings);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(old);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setChildProcessModifier([] {
        const struct rlimit limit {
            16384, 16384
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SettingsAtExit.DISABLED_ChildClosesTheProgram"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by the system";
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("box: Your settings could not be saved"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("File too large"))) << err.toStdString();
    EXPECT_EQ(FileBytes(settings), old);
    const QStringList left = QDir(Sub(dir.path(), "settings")).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
}
