// Where the settings file goes for a program installed into a prefix of the user's choosing, and
// how that fact is read from the folders around the program.

#include "base/settingspath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(SettingsPlace, AProgramBesideItsInstalledDataKeepsItsFilesInTheDataFolder)
{
    const QStringList systemPrefixes{"/usr", "/usr/local", "/opt", "/home/u/.local"};
    const QString docs = QStringLiteral("/home/u/.local/share/");
    struct Case {
        const char *program;
        bool besideData;
        const char *expected;
        bool volumeRoot = false;
    } cases[] = {
        // Any prefix with share/tessaro beside its bin folder is an install.
        {"/home/u/apps/tessaro/bin/dodoruvo", true, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini"},
        {"/srv/tools/bin/dodoruvo", true, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini"},
        // An install at a volume's root is still an install.
        {"/media/stick/bin/dodoruvo", true, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini", true},
        // A copy standing alone keeps its files beside itself, as before.
        {"/home/u/apps/tessaro/bin/dodoruvo", false, "/home/u/apps/tessaro/bin/dodoruvo.ini"},
        {"/media/stick/dodoruvo", false, "/media/stick/mt/dodoruvo.ini", true},
        // The system prefixes count without data beside them.
        {"/usr/bin/dodoruvo", false, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini"},
    };
    for (const Case &c : cases) {
        tSettingsPlaceInputs in;
        in.programFilePath = QString::fromUtf8(c.program);
        in.programFilesFolders = systemPrefixes;
        in.commonDocumentsFolder = docs;
        in.programFolderIsVolumeRoot = c.volumeRoot;
        in.programBesideInstalledData = c.besideData;
        EXPECT_EQ(SettingsFilePathFor(QStringLiteral("kvrx"), in), QString::fromUtf8(c.expected))
            << c.program << (c.besideData ? " beside data" : " alone");
    }
}

TEST(SettingsPlace, InstalledDataBesideMeansAShareTessaroFolderBesideTheBinFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/share/tessaro")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("other/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("other/share")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("loose/share/tessaro")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("filed/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("filed/share")));
    QFile file(dir.filePath(QStringLiteral("filed/share/tessaro")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(HasInstalledDataBeside(dir.filePath(QStringLiteral("prefix/bin/dodoruvo"))));
    // The program's own folder is not where the data is looked for, its parent is.
    EXPECT_FALSE(HasInstalledDataBeside(dir.filePath(QStringLiteral("prefix/share/dodoruvo"))));
    EXPECT_FALSE(HasInstalledDataBeside(dir.filePath(QStringLiteral("other/bin/dodoruvo"))));
    // Not in a bin folder: a copy standing alone, even with data below it.
    EXPECT_FALSE(HasInstalledDataBeside(dir.filePath(QStringLiteral("loose/dodoruvo"))));
    // A file named like the data folder is no install.
    EXPECT_FALSE(HasInstalledDataBeside(dir.filePath(QStringLiteral("filed/bin/dodoruvo"))));
}
