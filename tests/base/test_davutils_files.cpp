// File and folder helpers.

#include "base/datetext.h"
#include "base/davutils_files.h"
#include "base/davutils_numbers.h"
#include "base/davutils_process.h"
#include "base/safefile.h"
#include "base/settingspath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

// Every test gets its own home, data, config and runtime folders.
class FilesTest : public ::testing::Test
{
protected:
    // Every XDG variable points into the temporary tree, so the standard-folder lookups tested
    // later resolve there and nothing touches the real home.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        for (const char *sub : {"home", "data", "config", "runtime", "work"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        // The runtime folder is limited to its owner, the mode the XDG rules ask of it.
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(Path("home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path("runtime")));
    }

    QString Path(const QString &relative) const { return root + u'/' + relative; }
    QString Path(const char *relative) const { return Path(QString::fromUtf8(relative)); }

    // Parent folders are made first; a failing ASSERT here leaves only this helper, not the
    // calling test.
    void Write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(Path(relative));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void Write(const char *relative, const QByteArray &bytes) { Write(QString::fromUtf8(relative), bytes); }

    // QTemporaryDir deletes the whole tree when the fixture is destroyed, so tests never see each
    // other's files.
    QTemporaryDir dir;
    QString root;
};

TEST(PathText, NamesAndSlashes)
{
    // The name runs to the first dot of the last component and is lowercased; dots in folder
    // names, as in "/x.d", play no part.
    EXPECT_EQ(BaseNameLower(QStringLiteral("/x/y/NY.Lotto.qvh")), u"ny");
    EXPECT_EQ(BaseNameLower(QStringLiteral("/x/y/Ohio.Pick3.qvh")), u"ohio");
    EXPECT_EQ(BaseNameLower(QStringLiteral("/x.d/Plain")), u"plain");
    EXPECT_EQ(BaseNameLower(QString()), u"");

    // Trailing separators collapse to exactly one, an empty path stays empty and the root "/" is
    // kept as it is.
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/a/b///")), u"/a/b/");
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/a/b")), u"/a/b/");
    EXPECT_EQ(IncludeBackslash(QString()), u"");
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/")), u"/");
    EXPECT_EQ(RemoveTrailingBackslashes(QStringLiteral("/a/b//")), u"/a/b");
    // Stripping stops at the root, so "///" keeps one slash instead of becoming empty.
    EXPECT_EQ(RemoveTrailingBackslashes(QStringLiteral("///")), u"/");
    EXPECT_EQ(RemoveTrailingBackslashes(QString()), u"");

    QString text = QStringLiteral("a");
    AppendCharIfMissing(u'/', text);
    AppendCharIfMissing(u'/', text);
    EXPECT_EQ(text, u"a/");
    QString empty;
    AppendCharIfMissing(u'/', empty);
    EXPECT_EQ(empty, u"");

    // Trailing slashes are dropped before the last component is cut off, so "/a/b/c//" gives
    // "/a/b/"; a bare name with no slash has no parent and yields an empty string.
    EXPECT_EQ(ParentFolder(QStringLiteral("/a/b/c.txt")), u"/a/b/");
    EXPECT_EQ(ParentFolder(QStringLiteral("/a/b/c//")), u"/a/b/");
    EXPECT_EQ(ParentFolder(QStringLiteral("/a")), u"/");
    EXPECT_EQ(ParentFolder(QStringLiteral("bare")), u"");
}

TEST_F(FilesTest, FoldersExistAreCreatedAndEmpty)
{
    // Only the folder part before the last slash has to exist; the file itself need not.
    EXPECT_TRUE(FolderOfPathExists(Path("work/not-yet.txt")));
    EXPECT_TRUE(FolderOfPathExists(Path("work/")));
    EXPECT_FALSE(FolderOfPathExists(Path("missing/file.txt")));
    EXPECT_FALSE(FolderOfPathExists(QStringLiteral("bare-name")));

    QString absolute = Path("work/a/b/c");
    // EnsureFolder takes its argument by reference and may rewrite it, so the result is checked on
    // the string as well as on disk.
    EXPECT_TRUE(EnsureFolder(absolute));
    EXPECT_TRUE(QFileInfo(absolute).isDir());
    EXPECT_EQ(absolute, Path("work/a/b/c"));

    const QString saved = QDir::currentPath();
    // A relative path is resolved against the current folder, which is restored straight after the
    // call so later tests are unaffected.
    ASSERT_TRUE(QDir::setCurrent(Path("work")));
    QString relative = QStringLiteral("rel/sub//");
    EXPECT_TRUE(EnsureFolder(relative));
    QDir::setCurrent(saved);
    // Canonical paths are compared because the rewritten string may still hold the trailing
    // slashes and may reach the temporary folder through a symlink.
    EXPECT_EQ(QFileInfo(relative).canonicalFilePath(), QFileInfo(Path("work/rel/sub")).canonicalFilePath());
    EXPECT_TRUE(relative.startsWith(u'/'));

    QString empty;
    EXPECT_FALSE(EnsureFolder(empty));
    Write("work/blocker", "x");
    QString underFile = Path("work/blocker/sub");
    EXPECT_FALSE(EnsureFolder(underFile));
    EXPECT_EQ(underFile, Path("work/blocker/sub")); // left as it was on failure

    // A missing folder counts as not empty, and a hidden file is enough to make a folder
    // non-empty.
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
    // A plain path is matched with its exact case, while a wildcard pattern ignores case, and a
    // folder path also counts as a match.
    EXPECT_TRUE(MatchExists(Path("work/ny.lotto.qvh")));
    EXPECT_FALSE(MatchExists(Path("work/NY.LOTTO.QVH"))); // a plain path keeps its case
    EXPECT_TRUE(MatchExists(Path("work/*.qvh")));         // patterns ignore case
    EXPECT_TRUE(MatchExists(Path("work/ohio.pick?.qvh")));
    EXPECT_FALSE(MatchExists(Path("work/*.exe")));
    EXPECT_FALSE(MatchExists(Path("missing/*")));
    EXPECT_FALSE(MatchExists(QString()));
    EXPECT_TRUE(MatchExists(Path("work")));

    // Names are ordered by character code, so uppercase "Ohio…" comes before lowercase "ny…" and
    // the size is the five bytes of "12345"; no match gives -1.
    EXPECT_EQ(FileSize64(Path("work/*.QVH")), 5); // first by name: Ohio… sorts before ny…
    EXPECT_EQ(FileSize64(Path("work/notes.txt")), 0);
    EXPECT_EQ(FileSize64(Path("work/none.*")), -1);

    EXPECT_FALSE(FileDateTime(Path("work/none")).isValid());
    const QDateTime stamp = FileDateTime(Path("work/notes.txt"));
    // The stamp only has to fall within a minute of now, which allows for slow runs.
    EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(FilesTest, LocksKeepOtherOpenersOut)
{
    Write("work/store.dat", "abc");
    const QString path = Path("work/store.dat");
    EXPECT_FALSE(FileIsLocked(path));
    EXPECT_FALSE(FileIsLocked(Path("work/missing")));
    {
        // An exclusive holder shuts out every other opener except a reader that asks for no
        // sharing limits at all.
        auto held = OpenStreamIfFree(path, StreamMode::ReadWrite, ShareMode::Exclusive);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->readAll(), "abc");
        EXPECT_TRUE(FileIsLocked(path));
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::ReadWrite, ShareMode::Exclusive));
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyWrite));
        // A refused Create must not truncate: the three bytes stay.
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::Create, ShareMode::Exclusive));
        // Create must not empty a file that is in use.
        EXPECT_EQ(QFileInfo(path).size(), 3);
        EXPECT_TRUE(OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyNone));
    }
    EXPECT_FALSE(FileIsLocked(path));
    {
        // DenyWrite readers coexist with each other, but together they still block an exclusive
        // writer.
        auto reader1 = OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyWrite);
        auto reader2 = OpenStreamIfFree(path, StreamMode::Read, ShareMode::DenyWrite);
        EXPECT_TRUE(reader1 && reader2); // shared readers coexist
        EXPECT_FALSE(OpenStreamIfFree(path, StreamMode::ReadWrite, ShareMode::Exclusive));
    }
    // Opening a missing file for reading fails without creating it.
    EXPECT_FALSE(OpenStreamIfFree(Path("work/missing"), StreamMode::Read, ShareMode::DenyNone));
    EXPECT_FALSE(QFile::exists(Path("work/missing")));

    {
        auto writer = OpenStreamIfFree(path, StreamMode::Write, ShareMode::Exclusive);
        ASSERT_TRUE(writer);
        // Write mode overwrites from the start without truncating, so "X" over "abc" leaves "Xbc".
        writer->write("X");
    }
    EXPECT_EQ(Loadstring(path), "Xbc"); // writing mode keeps the rest of the file
    {
        // Once the file is free, Create does empty it.
        auto created = OpenStreamIfFree(path, StreamMode::Create, ShareMode::Exclusive);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->size(), 0);
    }
    auto fresh = OpenStreamIfFree(Path("work/new.dat"), StreamMode::Create, ShareMode::DenyNone);
    EXPECT_TRUE(fresh && QFile::exists(Path("work/new.dat")));

    // A read-only file counts as locked because it cannot be opened for writing; the superuser
    // bypasses permissions, so the check is skipped there.
    QFile::setPermissions(path, QFile::ReadOwner);
    if (::geteuid() != 0) { // the superuser may write anything
        EXPECT_TRUE(FileIsLocked(path)) << "read-only cannot be opened for writing";
    }
}

TEST_F(FilesTest, SaveAndLoadWholeFiles)
{
    const QString path = Path("work/out.txt");
    EXPECT_TRUE(Savestring(path, "first version"));
    EXPECT_EQ(Loadstring(path), "first version");
    EXPECT_TRUE(Savestring(path, "2"));
    EXPECT_EQ(Loadstring(path), "2");
    // Saving empty text deletes the file rather than leaving an empty one, and loading a missing
    // file gives empty text.
    EXPECT_TRUE(Savestring(path, ""));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Loadstring(path), "");
    // A file that cannot be created is told apart from a failed write, and nothing is shown.
    const tResult<void> uncreated = Savestring(Path("missing-folder/out.txt"), "x");
    ASSERT_FALSE(uncreated);
    EXPECT_EQ(uncreated.Error().Kind(), tErrorKind::CannotOpen);
    // A full disk keeps the old text and says so, with the system's reason.
    EXPECT_TRUE(Savestring(path, "kept"));
    // With the write fault injected, both saves that follow fail and the earlier text "kept"
    // survives; passing 0 clears the fault before anything else runs.
    SetWholeFileWriteFault(ENOSPC, 2);
    const tResult<void> full = Savestring(path, "lost on a full disk");
    EXPECT_FALSE(SavestringDated(path, "lost too", QDateTime::currentDateTime()));
    SetWholeFileWriteFault(0);
    EXPECT_EQ(Loadstring(path), "kept");
    ASSERT_FALSE(full);
    // The message names the function and path, then the errno number with its system text.
    EXPECT_EQ(full.ErrorText(),
              "DavUtils: Savestring: " + path + "\nFailed to write with error code=28 (No space left on device)");

    const QDateTime when(QDate(2021, 6, 5), QTime(14, 30, 0));
    // The dated save sets the file's modification time to the given moment, checked here to the
    // second.
    EXPECT_TRUE(SavestringDated(path, "dated", when));
    EXPECT_EQ(Loadstring(path), "dated");
    EXPECT_EQ(QFileInfo(path).lastModified(), when);
    // Empty text makes the dated save fail and leaves no file behind.
    EXPECT_FALSE(SavestringDated(Path("work/empty.txt"), "", when));
    EXPECT_FALSE(QFile::exists(Path("work/empty.txt")));
    EXPECT_FALSE(SavestringDated(Path("missing-folder/x"), "x", when));

    Write("work/big.bin", QByteArray(1000, 'b'));
    // A file exactly at the size limit loads in full; one byte over and the result is empty, so an
    // oversized file is never read; a folder path also gives empty text.
    EXPECT_EQ(Loadstring(Path("work/big.bin"), 1000).size(), 1000);
    EXPECT_EQ(Loadstring(Path("work/big.bin"), 999), ""); // over the limit: nothing, no huge read
    EXPECT_EQ(Loadstring(Path("work")), "");
}

TEST_F(FilesTest, StandardFolders)
{
    // These paths come from the variables set in SetUp, and the common documents folder is the
    // data folder with a trailing slash.
    EXPECT_EQ(SpecialFolderPath(QStandardPaths::HomeLocation), Path("home"));
    EXPECT_EQ(SpecialFolderPath(QStandardPaths::GenericDataLocation), Path("data"));
    EXPECT_EQ(CommonDocumentsFolder(), Path("data") + u'/');
    const QString programFiles = ProgramFilesFolder();
    EXPECT_TRUE(programFiles == u"/usr" || programFiles == u"/usr/local" || programFiles == u"/opt");
}

TEST_F(FilesTest, SuiteMenuPath)
{
    // Only the suite folder holds a vadaro file; the two mt paths differ in nothing else.
    Write("suite/vadaro", "");
    Write("suite/mt/dodoruvo", "");
    Write("other/mt/dodoruvo", "");
    EXPECT_TRUE(IsSuiteMenuPath(Path("suite/mt/dodoruvo")));
    // The uppercase MT folder does not exist on disk, yet the path still passes, so the "/mt/"
    // segment is matched in any case.
    EXPECT_TRUE(IsSuiteMenuPath(Path("suite/MT/dodoruvo"))); // "/mt/" in any case
    EXPECT_FALSE(IsSuiteMenuPath(Path("other/mt/dodoruvo")));
    // A path whose last name is vadaro in any case passes on its own; a longer name that merely
    // starts with it does not.
    EXPECT_TRUE(IsSuiteMenuPath(QStringLiteral("/anywhere/Vadaro")));
    EXPECT_FALSE(IsSuiteMenuPath(QStringLiteral("/anywhere/vadaro-notes.txt")));
    EXPECT_FALSE(IsSuiteMenuPath(QString()));
}

TEST_F(FilesTest, FileVersionText)
{
    // The running program reports the build's own version, while any other file reports "date: "
    // with the short date of its modification time, and a missing file gives an empty string.
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), ProgramVersionText());
    Write("work/other", "x");
    const QDateTime when(QDate(2020, 2, 29), QTime(12, 0));
    ASSERT_TRUE(SavestringDated(Path("work/other"), "x", when));
    EXPECT_EQ(FileVersionText(Path("work/other")), QStringLiteral("date: ") + ShortDateText(when.date()));
    EXPECT_EQ(FileVersionText(Path("work/missing")), u"");
}

TEST(Memory, WorkingSetAndWordSize)
{
    EXPECT_GT(WorkingSetSize(), 0u);
    // A 64-bit build is never counted as a 32-bit process on a 64-bit system.
    EXPECT_FALSE(IsWow64()); // a 64-bit build
}

} // namespace
