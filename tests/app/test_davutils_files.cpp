// File, folder and launcher helpers, and the platform layers under them.

#include "app/davutils.h"
#include "app/settingspath.h"
#include "platform/desktopentry.h"
#include "platform/shellopen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Every test gets its own home, data, config and runtime folders.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        for (const char *sub : {"home", "data", "config", "runtime", "work"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(Path("home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path("runtime")));
        previousRunner = SetMessageBoxRunner([this](QMessageBox &box) {
            boxTexts.append(box.text());
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override { SetMessageBoxRunner(previousRunner); }

    QString Path(const QString &relative) const { return root + u'/' + relative; }
    QString Path(const char *relative) const { return Path(QString::fromUtf8(relative)); }

    void Write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(Path(relative));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void Write(const char *relative, const QByteArray &bytes) { Write(QString::fromUtf8(relative), bytes); }

    QTemporaryDir dir;
    QString root;
    QStringList boxTexts;
    MessageBoxRunner previousRunner;
};

TEST(PathText, NamesAndSlashes)
{
    EXPECT_EQ(BaseNameLower(QStringLiteral("/x/y/NY.Lotto.qvh")), u"ny");
    EXPECT_EQ(BaseNameLower(QStringLiteral("/x/y/Ohio.Pick3.qvh")), u"ohio");
    EXPECT_EQ(BaseNameLower(QStringLiteral("/x.d/Plain")), u"plain");
    EXPECT_EQ(BaseNameLower(QString()), u"");

    EXPECT_EQ(IncludeBackslash(QStringLiteral("/a/b///")), u"/a/b/");
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/a/b")), u"/a/b/");
    EXPECT_EQ(IncludeBackslash(QString()), u"");
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/")), u"/");
    EXPECT_EQ(RemoveTrailingBackslashes(QStringLiteral("/a/b//")), u"/a/b");
    EXPECT_EQ(RemoveTrailingBackslashes(QStringLiteral("///")), u"/");
    EXPECT_EQ(RemoveTrailingBackslashes(QString()), u"");

    QString text = QStringLiteral("a");
    AppendCharIfMissing(u'/', text);
    AppendCharIfMissing(u'/', text);
    EXPECT_EQ(text, u"a/");
    QString empty;
    AppendCharIfMissing(u'/', empty);
    EXPECT_EQ(empty, u"");

    EXPECT_EQ(ParentFolder(QStringLiteral("/a/b/c.txt")), u"/a/b/");
    EXPECT_EQ(ParentFolder(QStringLiteral("/a/b/c//")), u"/a/b/");
    EXPECT_EQ(ParentFolder(QStringLiteral("/a")), u"/");
    EXPECT_EQ(ParentFolder(QStringLiteral("bare")), u"");
}

TEST_F(FilesTest, FoldersExistAreCreatedAndEmpty)
{
    EXPECT_TRUE(FolderOfPathExists(Path("work/not-yet.txt")));
    EXPECT_TRUE(FolderOfPathExists(Path("work/")));
    EXPECT_FALSE(FolderOfPathExists(Path("missing/file.txt")));
    EXPECT_FALSE(FolderOfPathExists(QStringLiteral("bare-name")));

    QString absolute = Path("work/a/b/c");
    EXPECT_TRUE(EnsureFolder(absolute));
    EXPECT_TRUE(QFileInfo(absolute).isDir());
    EXPECT_EQ(absolute, Path("work/a/b/c"));

    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path("work")));
    QString relative = QStringLiteral("rel/sub//");
    EXPECT_TRUE(EnsureFolder(relative));
    QDir::setCurrent(saved);
    EXPECT_EQ(QFileInfo(relative).canonicalFilePath(), QFileInfo(Path("work/rel/sub")).canonicalFilePath());
    EXPECT_TRUE(relative.startsWith(u'/'));

    QString empty;
    EXPECT_FALSE(EnsureFolder(empty));
    Write("work/blocker", "x");
    QString underFile = Path("work/blocker/sub");
    EXPECT_FALSE(EnsureFolder(underFile));
    EXPECT_EQ(underFile, Path("work/blocker/sub")); // left as it was on failure

    EXPECT_FALSE(FolderIsEmpty(Path("no-such-folder")));
    EXPECT_TRUE(FolderIsEmpty(Path("work/a/b/c")));
    Write("work/a/b/c/.hidden", "");
    EXPECT_FALSE(FolderIsEmpty(Path("work/a/b/c")));
    EXPECT_FALSE(FolderIsEmpty(Path("work/blocker"))); // a file is no folder
}

TEST_F(FilesTest, MatchesSizesAndDates)
{
    Write("work/Ohio.Pick3.QVH", "12345");
    Write("work/ny.lotto.qvh", "1");
    Write("work/notes.txt", "");
    EXPECT_TRUE(MatchExists(Path("work/ny.lotto.qvh")));
    EXPECT_FALSE(MatchExists(Path("work/NY.LOTTO.QVH"))); // a plain path keeps its case
    EXPECT_TRUE(MatchExists(Path("work/*.qvh")));          // patterns ignore case
    EXPECT_TRUE(MatchExists(Path("work/ohio.pick?.qvh")));
    EXPECT_FALSE(MatchExists(Path("work/*.exe")));
    EXPECT_FALSE(MatchExists(Path("missing/*")));
    EXPECT_FALSE(MatchExists(QString()));
    EXPECT_TRUE(MatchExists(Path("work")));

    EXPECT_EQ(FileSize64(Path("work/*.QVH")), 5); // first by name: Ohio… sorts before ny…
    EXPECT_EQ(FileSize64(Path("work/notes.txt")), 0);
    EXPECT_EQ(FileSize64(Path("work/none.*")), -1);

    EXPECT_FALSE(FileDateTime(Path("work/none")).isValid());
    const QDateTime stamp = FileDateTime(Path("work/notes.txt"));
    EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(FilesTest, LocksKeepOtherOpenersOut)
{
    Write("work/store.dat", "abc");
    const QString path = Path("work/store.dat");
    EXPECT_FALSE(FileIsLocked(path));
    EXPECT_FALSE(FileIsLocked(Path("work/missing")));
    {
        auto held = OpenStreamIfFree(path, StreamMode::ReadWrite, ShareMode::Exclusive);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->readAll(), "abc");
        EXPECT_TRUE(FileIsLocked(path));
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::ReadWrite, ShareMode::Exclusive));
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyWrite));
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::Create, ShareMode::Exclusive));
        // Create must not empty a file that is in use.
        EXPECT_EQ(QFileInfo(path).size(), 3);
        EXPECT_TRUE(OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyNone));
    }
    EXPECT_FALSE(FileIsLocked(path));
    {
        auto reader1 = OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyWrite);
        auto reader2 = OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyWrite);
        EXPECT_TRUE(reader1 && reader2); // shared readers coexist
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::ReadWrite, ShareMode::Exclusive));
    }
    EXPECT_FALSE(OpenStreamIfFree(Path("work/missing"), StreamMode::Read, ShareMode::DenyNone));
    EXPECT_FALSE(QFile::exists(Path("work/missing")));

    {
        auto writer = OpenStreamIfFree(path, StreamMode::Write, ShareMode::Exclusive);
        ASSERT_TRUE(writer);
        writer->write("X");
    }
    EXPECT_EQ(Loadstring(path), "Xbc"); // writing mode keeps the rest of the file
    {
        auto created = OpenStreamIfFree(path, StreamMode::Create, ShareMode::Exclusive);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->size(), 0);
    }
    auto fresh = OpenStreamIfFree(Path("work/new.dat"), StreamMode::Create, ShareMode::DenyNone);
    EXPECT_TRUE(fresh && QFile::exists(Path("work/new.dat")));

    QFile::setPermissions(path, QFile::ReadOwner);
    if (::geteuid() != 0) // the superuser may write anything
        EXPECT_TRUE(FileIsLocked(path)) << "read-only cannot be opened for writing";
}

TEST_F(FilesTest, SaveAndLoadWholeFiles)
{
    const QString path = Path("work/out.txt");
    Savestring(path, "first version");
    EXPECT_EQ(Loadstring(path), "first version");
    Savestring(path, "2");
    EXPECT_EQ(Loadstring(path), "2");
    Savestring(path, "");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Loadstring(path), "");
    // A file that cannot be created is ignored quietly.
    Savestring(Path("missing-folder/out.txt"), "x");
    EXPECT_TRUE(boxTexts.isEmpty());

    const QDateTime when(QDate(2021, 6, 5), QTime(14, 30, 0));
    EXPECT_TRUE(SavestringDated(path, "dated", when));
    EXPECT_EQ(Loadstring(path), "dated");
    EXPECT_EQ(QFileInfo(path).lastModified(), when);
    EXPECT_FALSE(SavestringDated(Path("work/empty.txt"), "", when));
    EXPECT_FALSE(QFile::exists(Path("work/empty.txt")));
    EXPECT_FALSE(SavestringDated(Path("missing-folder/x"), "x", when));

    Write("work/big.bin", QByteArray(1000, 'b'));
    EXPECT_EQ(Loadstring(Path("work/big.bin"), 1000).size(), 1000);
    EXPECT_EQ(Loadstring(Path("work/big.bin"), 999), ""); // over the limit: nothing, no huge read
    EXPECT_EQ(Loadstring(Path("work")), "");
}

TEST_F(FilesTest, RecycleAndDelete)
{
    Write("work/old.exe", "x");
    EXPECT_TRUE(RecycleFile(Path("work/old.exe")));
    EXPECT_FALSE(QFile::exists(Path("work/old.exe")));
    EXPECT_TRUE(QFile::exists(Path("data/Trash/files/old.exe")));
    EXPECT_FALSE(RecycleFile(Path("work/old.exe")));
    EXPECT_FALSE(RecycleFile(QString()));

    Write("work/tree/a/b.txt", "x");
    EXPECT_TRUE(ShellDeleteFile(Path("work/tree"), true));
    EXPECT_TRUE(QFile::exists(Path("data/Trash/files/tree/a/b.txt")));

    Write("work/keep/inside.txt", "keep");
    ASSERT_TRUE(QFile::link(Path("work/keep"), Path("work/link")));
    EXPECT_TRUE(ShellDeleteFile(Path("work/link"), false));
    EXPECT_TRUE(QFile::exists(Path("work/keep/inside.txt"))); // only the link went
    EXPECT_TRUE(ShellDeleteFile(Path("work/keep"), false));
    EXPECT_FALSE(QFileInfo::exists(Path("work/keep")));
    EXPECT_FALSE(ShellDeleteFile(Path("work/keep"), false));
}

TEST_F(FilesTest, StandardFolders)
{
    EXPECT_EQ(SpecialFolderPath(QStandardPaths::HomeLocation), Path("home"));
    EXPECT_EQ(SpecialFolderPath(QStandardPaths::GenericDataLocation), Path("data"));
    EXPECT_EQ(CommonDocumentsFolder(), Path("data") + u'/');
    const QString programFiles = ProgramFilesFolder();
    EXPECT_TRUE(programFiles == u"/usr" || programFiles == u"/usr/local" || programFiles == u"/opt");
}

TEST_F(FilesTest, SuiteMenuPath)
{
    Write("suite/vadaro", "");
    Write("suite/mt/dodoruvo", "");
    Write("other/mt/dodoruvo", "");
    EXPECT_TRUE(IsSuiteMenuPath(Path("suite/mt/dodoruvo")));
    EXPECT_TRUE(IsSuiteMenuPath(Path("suite/MT/dodoruvo"))); // "/mt/" in any case
    EXPECT_FALSE(IsSuiteMenuPath(Path("other/mt/dodoruvo")));
    EXPECT_TRUE(IsSuiteMenuPath(QStringLiteral("/anywhere/Vadaro")));
    EXPECT_FALSE(IsSuiteMenuPath(QStringLiteral("/anywhere/vadaro-notes.txt")));
    EXPECT_FALSE(IsSuiteMenuPath(QString()));
}

TEST_F(FilesTest, ShortcutsFromLaunchers)
{
    // A .pif file: program name in the 63 bytes from offset 36.
    QByteArray pif(120, '\0');
    const QByteArray program("C:\\GAMES\\PLAY.EXE");
    pif.replace(36, program.size(), program);
    Write("work/play.pif", pif);
    EXPECT_EQ(ShortcutTarget(Path("work/play.pif")), QString::fromLatin1(program));
    Write("work/short.pif", QByteArray(50, 'x'));
    EXPECT_EQ(ShortcutTarget(Path("work/short.pif")), u"");

    Write("work/app.desktop",
          "# launcher\n[Desktop Entry]\nType=Application\nName=Updater\nName[de]=Aktualisierer\n"
          "Comment=Fetches\\sdraws\nExec=/opt/suite/dereriv --quiet \"two words\" %U\n"
          "Path=/opt/suite\nIcon=dereriv\n\n[Desktop Action x]\nExec=other\n");
    EXPECT_EQ(ShortcutTarget(Path("work/app.desktop")), u"/opt/suite/dereriv");
    tShortcutInfo info;
    ASSERT_TRUE(ReadShortcut(Path("work/app.desktop"), info));
    EXPECT_EQ(info.targetPath, u"/opt/suite/dereriv");
    EXPECT_EQ(info.arguments, u"--quiet \"two words\"");
    EXPECT_EQ(info.workingFolder, u"/opt/suite");
    EXPECT_EQ(info.description, u"Fetches draws");
    EXPECT_EQ(info.iconFile, u"dereriv");
    EXPECT_EQ(info.showCommand, 1);
    ClearShortcut(info);
    EXPECT_TRUE(info.targetPath.isEmpty() && info.arguments.isEmpty() && info.showCommand == 0);

    Write("work/site.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n");
    EXPECT_EQ(ShortcutTarget(Path("work/site.desktop")), u"https://example.org/");

    ASSERT_TRUE(QFile::link(Path("work/app.desktop"), Path("work/linked")));
    EXPECT_EQ(ShortcutTarget(Path("work/linked")), Path("work/app.desktop"));

    Write("work/broken.desktop", "[Desktop Entry]\nExec=\"unterminated\n");
    EXPECT_EQ(ShortcutTarget(Path("work/broken.desktop")), u"");
    EXPECT_FALSE(ReadShortcut(Path("work/broken.desktop"), info));
    Write("work/notes.txt", "Exec=/bin/true");
    EXPECT_EQ(ShortcutTarget(Path("work/notes.txt")), u"");
    EXPECT_EQ(ShortcutTarget(Path("work/missing.desktop")), u"");
}

TEST_F(FilesTest, FileVersionText)
{
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), ProgramVersionText());
    Write("work/other", "x");
    const QDateTime when(QDate(2020, 2, 29), QTime(12, 0));
    ASSERT_TRUE(SavestringDated(Path("work/other"), "x", when));
    EXPECT_EQ(FileVersionText(Path("work/other")),
              QStringLiteral("date: ") + QLocale().toString(when.date(), QLocale::ShortFormat));
    EXPECT_EQ(FileVersionText(Path("work/missing")), u"");
}

TEST(DesktopEntry, ParsesTheMainGroup)
{
    QString error;
    const auto entry = platform::ParseDesktopEntry(
        "\xEF\xBB\xBF# comment\n[Desktop Entry]\r\nType = Application\r\nName=A\\\\B\\tC\r\n"
        "Terminal=true\r\nName=second ignored\r\n[Other]\r\nName=not this\r\n",
        &error);
    ASSERT_TRUE(entry) << error.toStdString();
    EXPECT_EQ(entry->type, u"Application");
    EXPECT_EQ(entry->name, u"A\\B\tC");
    EXPECT_TRUE(entry->terminal);

    struct Bad {
        const char *text;
    } const bad[] = {
        {""},
        {"Name=x\n"},                               // a key before any group
        {"[Other]\nName=x\n"},                      // no main group
        {"[Desktop Entry]\nno equals sign\n"},
        {"[Desktop Entry\nName=x\n"},
        {"[Desktop Entry]\n=value\n"},
        {"[Desktop Entry]\nNa me=x\n"},
        {"[Desktop Entry]\n[Desktop Entry]\n"},
    };
    for (const Bad &b : bad) {
        error.clear();
        EXPECT_FALSE(platform::ParseDesktopEntry(b.text, &error)) << b.text;
        EXPECT_FALSE(error.isEmpty()) << b.text;
    }
    EXPECT_FALSE(platform::ParseDesktopEntry(QByteArray(platform::kMaxDesktopEntryBytes + 1, '#')));
}

TEST(DesktopEntry, SplitsExecLines)
{
    struct Case {
        const char16_t *exec;
        QStringList expected; // empty: refused
    } const cases[] = {
        {u"prog", {QStringLiteral("prog")}},
        {u"  prog   a  b ", {QStringLiteral("prog"), QStringLiteral("a"), QStringLiteral("b")}},
        {u"prog \"a b\" \"q\\\"x\" \"\\$HOME\"", {QStringLiteral("prog"), QStringLiteral("a b"), QStringLiteral("q\"x"), QStringLiteral("$HOME")}},
        {u"prog %f --x=%U 100%%", {QStringLiteral("prog"), QStringLiteral("--x="), QStringLiteral("100%")}},
        {u"prog \"\"", {QStringLiteral("prog"), QString()}},
        {u"prog \"open", {}},
        {u"", {}},
        {u"%U", {}},
    };
    for (const Case &c : cases) {
        const auto words = platform::SplitExecLine(QString::fromUtf16(c.exec));
        if (c.expected.isEmpty())
            EXPECT_FALSE(words) << QString::fromUtf16(c.exec).toStdString();
        else
            EXPECT_EQ(words.value_or(QStringList()), c.expected) << QString::fromUtf16(c.exec).toStdString();
    }
}

TEST(ShellOpen, GoesThroughTheReplaceableHandler)
{
    QStringList seen;
    const auto previous = platform::SetShellOpenHandler([&](const QString &target, platform::ShellVerb verb) {
        seen.append((verb == platform::ShellVerb::Explore ? QStringLiteral("explore ") : QStringLiteral("open ")) + target);
        return target != u"refuse";
    });
    EXPECT_TRUE(platform::ShellOpen(QStringLiteral("https://example.org")));
    EXPECT_TRUE(platform::ShellOpen(QStringLiteral("/tmp"), platform::ShellVerb::Explore));
    EXPECT_FALSE(platform::ShellOpen(QStringLiteral("refuse")));
    platform::SetShellOpenHandler(previous);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("open https://example.org"), QStringLiteral("explore /tmp"),
                                 QStringLiteral("open refuse")}));
}

TEST(Widgets, CenterInParent)
{
    QWidget parent;
    parent.resize(300, 200);
    auto *child = new QWidget(&parent);
    child->setGeometry(5, 17, 100, 20);
    CenterInParent(child);
    EXPECT_EQ(child->pos(), QPoint(100, 17));
    CenterInParent(nullptr);
}

TEST(Memory, WorkingSetAndWordSize)
{
    EXPECT_GT(WorkingSetSize(), 0u);
    EXPECT_FALSE(IsWow64()); // a 64-bit build
}

} // namespace
