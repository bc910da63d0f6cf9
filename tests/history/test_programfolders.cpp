/*
 * Tests finding the history folder, reading the suite's shared settings file, parsing startup
 * switches, applying a stored scoreboard and moving old downloads out of the maker's folder into
 * the desktop trash. The ProgramFolders fixture points HOME, XDG_DATA_HOME, the settings folder
 * and the drive search roots into one temporary folder per test, so every tProgramFolders built
 * through Folders() reads and writes only there, and TearDown undoes each override. OldDownloads
 * adds a run log and builds entries of several kinds in the maker's folder. It then checks that
 * each entry either stayed as it was made or reached Trash/files whole, with a matching
 * .trashinfo.
 */
#include "history/programfolders.h"

#include "base/config.h"
#include "base/runlog.h"
#include "base/settingspath.h"
#include "history/historywriter.h"
#include "history/qvh.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Missing parent folders are made first, so a test can name a file deep in a tree that does not
// exist yet; an existing file is truncated and replaced by bytes. ASSERT_TRUE in a void helper
// returns only from Touch, so the calling test carries on after a failed open.
void Touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array both for a missing file and for an empty one, so a caller cannot tell the
// two apart from the result.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A home, data and settings folder of its own for every test.
class ProgramFolders : public ::testing::Test
{
protected:
    // The old HOME and XDG_DATA_HOME are saved before they are replaced, so TearDown can put them
    // back. The config is made last, after the settings folder override, so its file lies inside
    // the temporary folder. Both search roots end in '/', and the "vol" folder stands for a
    // further drive to search.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_home = m_dir.filePath("home");
        QDir().mkpath(m_home);
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", m_home.toUtf8());
        qputenv("XDG_DATA_HOME", (m_home + "/.local/share").toUtf8());
        SetSettingsFolderOverride(m_dir.filePath("settings"));
        SetSearchRootsOverride({m_home + "/", m_dir.filePath("vol") + "/"});
        m_settings = std::make_unique<tConfig>(m_dir.filePath("settings/dodoruvo.ini"));
    }
    // Steps run in the reverse order of SetUp: the config goes first, while the overrides it was
    // made under still hold.
    void TearDown() override
    {
        m_settings.reset();
        SetSearchRootsOverride({});
        ClearProgramOverrides();
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    // An empty program path falls back to a binary under bin/ in the temporary folder; tests that
    // need the suite layout pass their own path. Each call builds a new object, so results one
    // object found are not carried into the next.
    tProgramFolders Folders(const QString &program = QString())
    {
        return tProgramFolders(*m_settings, "mirakvrx", program.isEmpty() ? m_dir.filePath("bin/dodoruvo") : program);
    }

    // QTemporaryDir removes the folder and everything under it when the fixture is destroyed,
    // which happens after TearDown.
    QTemporaryDir m_dir;
    QString m_home;
    QByteArray m_oldHome, m_oldData;
    std::unique_ptr<tConfig> m_settings;
};

} // namespace

// Each row gives a command line and the fields expected from it. Row two shows that a file path
// ends at the first space, so "My File.qvh" yields "/data/My", and that "/O*" is read like "/o*".
// Row three shows that s=abc and an empty e= both give 0. Only the first row carries "b-", and it
// is the only one with BonusExcluded set.
TEST(StartupSwitches, CommandLineForms)
{
    struct Case {
        const char *line;
        bool history;
        const char *file;
        int start, end;
        bool excluded;
    } cases[] = {
        {"/o*=/data/mt/pb.qvh s=100 e=250 b-", true, "/data/mt/pb.qvh", 100, 250, true},
        {"/O*=/data/My File.qvh s=100", true, "/data/My", 100, 0, false},
        {"/o*=/x.qvh s=abc e=", true, "/x.qvh", 0, 0, false},
        {"/o*=", true, "", 0, 0, false},
        {"/log /ns", false, "", 0, 0, false},
    };
    for (const auto &c : cases) {
        const tStartupSwitches s = ParseStartupSwitches(QString::fromUtf8(c.line));
        EXPECT_EQ(s.HistorySwitch, c.history) << c.line;
        EXPECT_EQ(s.HistoryFile, QString::fromUtf8(c.file)) << c.line;
        EXPECT_EQ(s.RangeStart, c.start) << c.line;
        EXPECT_EQ(s.RangeEnd, c.end) << c.line;
        EXPECT_EQ(s.BonusExcluded, c.excluded) << c.line;
    }
    // A quoted /o= value keeps its inner spaces and loses its quotes, and /o= sets FolderSwitch
    // rather than HistorySwitch.
    const tStartupSwitches folder = ParseStartupSwitches("/log /o=\"/media/Stick/Some Folder\"");
    EXPECT_TRUE(folder.Log);
    EXPECT_TRUE(folder.FolderSwitch);
    EXPECT_EQ(folder.Folder, "/media/Stick/Some Folder");
    EXPECT_FALSE(folder.NoSplash);
}

// FindHistoryFolder returns the stored folder with a trailing '/' and writes that form back to the
// settings. HistoryFolder accepts the folder only once a file named "dereriv" lies in it. The same
// object is asked twice, and the second answer differs, so HistoryFolder checks the disk again on
// each call.
TEST_F(ProgramFolders, StoredFolderWithoutUpdaterIsFoundButNotUsed)
{
    const QString stored = m_dir.filePath("hist");
    QDir().mkpath(stored);
    m_settings->WriteText("mirakvrx", "qvhpath", QString(), stored);
    tProgramFolders folders = Folders();
    EXPECT_EQ(folders.FindHistoryFolder(), stored + "/");
    EXPECT_EQ(m_settings->ReadText("mirakvrx", "qvhpath", QString()), stored + "/");
    EXPECT_EQ(folders.HistoryFolder(), QString()); // no updater there, no suite layout, no mt/ at the root
    Touch(stored + "/dereriv");
    EXPECT_EQ(folders.HistoryFolder(), stored + "/");
}

// The drive search finds the mt/ folder that holds a .qvh under the "vol" root. That root is then
// removed and the stored key deleted, so a new object can neither search there nor take the folder
// the first search stored. The last resort is mt/ under home, and the isDir check shows it is
// created.
TEST_F(ProgramFolders, DriveSearchThenLastResort)
{
    Touch(m_dir.filePath("vol/quorvex/mt/pb.qvh"));
    EXPECT_EQ(Folders().FindHistoryFolder(), m_dir.filePath("vol/quorvex/mt/"));

    QDir(m_dir.filePath("vol")).removeRecursively();
    m_settings->DeleteKey("mirakvrx", "qvhpath");
    tProgramFolders fresh = Folders();
    const QString found = fresh.FindHistoryFolder();
    EXPECT_EQ(found, m_home + "/mt/");
    EXPECT_TRUE(QFileInfo(found).isDir());
}

// A program at stick/mt/kvrx/, with a "vadaro" file at stick/, makes stick/mt/ the history folder.
// stick/mt/ holds no shared file at first, so SharedSuiteFile places one there. Reading
// FL6/RangeStart gives 40, a value found only in the maker's copy, so the content came from that
// copy. The upper-case names in the call also match the lower-case section and key in the file.
TEST_F(ProgramFolders, SuiteLayoutFolderAndSharedFileCopiedFromTheMakersFolder)
{
    Touch(m_dir.filePath("stick/vadaro"));
    QDir().mkpath(m_dir.filePath("stick/mt"));
    Touch(m_home + "/.local/share/quorvex/qvCommon.ini", "[fl6]\r\nrangestart=40\r\n");
    tProgramFolders folders = Folders(m_dir.filePath("stick/mt/kvrx/dodoruvo"));
    EXPECT_EQ(folders.FindHistoryFolder(), m_dir.filePath("stick/mt/"));
    const QString shared = folders.SharedSuiteFile();
    EXPECT_EQ(shared, m_dir.filePath("stick/mt/qvCommon.ini"));
    EXPECT_EQ(folders.SharedInt("FL6", "RangeStart", 7), 40);
    EXPECT_EQ(folders.HistoryFolder(), m_dir.filePath("stick/mt/"));
}

// With no shared file anywhere, one is created that starts with a [qvcommon] section. SharedInt
// gives the default for a missing section. For " 12abc" it reads the leading digits after the
// space, giving 12. For "junk" it gives 0, not the default. Bytes that do not read as ini text
// leave every key missing, so the default comes back.
TEST_F(ProgramFolders, SharedSuiteFileCreatedAndReadLeniently)
{
    tProgramFolders folders = Folders();
    const QString shared = folders.SharedSuiteFile();
    EXPECT_EQ(QFileInfo(shared).fileName(), "qvCommon.ini");
    EXPECT_TRUE(ReadAll(shared).startsWith("[qvcommon]\r\ncreated="));
    EXPECT_EQ(folders.SharedInt("nothing", "rangestart", -100), -100);
    Touch(shared, "[pb]\r\nrangestart= 12abc\r\n[x]\r\nrangestart=junk\r\n");
    EXPECT_EQ(folders.SharedInt("pb", "rangestart", 0), 12);
    EXPECT_EQ(folders.SharedInt("x", "rangestart", 5), 0);
    Touch(shared, QByteArray("\x00\xff[[[=\n\n", 8)); // garbage never crashes
    EXPECT_EQ(folders.SharedInt("pb", "rangestart", 3), 3);
}

// Twenty six-number drawings are written out and opened again, so RangeStart and RangeEnd hold the
// file's own default range. A scoreboard line whose leading pair equals that range is applied and
// stays in the shared file. After SetRangeStart(5) the same line no longer matches: LoadScoreboard
// drops it, deletes the key, and also removes the [t6] section, which held only that key.
TEST_F(ProgramFolders, ScoreboardAppliedOnlyForItsExactRange)
{
    tHistoryGame game;
    game.Name = "Test 6";
    game.PickSize = 6;
    game.DrawSize = 6;
    game.Eras.push_back({QDate(2000, 1, 1), 49, 0});
    std::vector<tHistoryDrawing> drawings;
    for (int i = 0; i < 20; ++i)
        drawings.push_back({QDate(2000, 1, 1).addDays(i * 3), 0, {1, 2, 3, 4, 5, uint8_t(6 + i)}});
    const QString path = m_dir.filePath("hist/t6.qvh");
    QDir().mkpath(m_dir.filePath("hist"));
    ASSERT_TRUE(tHistoryWriter::Write(path, game, drawings));
    tQvh history;
    ASSERT_TRUE(history.Open(path));
    tProgramFolders folders = Folders();
    const QString shared = folders.SharedSuiteFile();

    // The scoreboard line goes in a [t6] section after the [qvcommon] header that SharedSuiteFile
    // writes. The text after ';' is scoreboard items in the form tQvh::ParseScoreboard reads.
    const QByteArray head = "[qvcommon]\r\ncreated=1\r\n[t6]\r\nscoreboard=";
    Touch(shared, head + QByteArray::number(history.RangeStart()) + "," + QByteArray::number(history.RangeEnd())
                      + ";3:1,2,3\r\n");
    folders.LoadScoreboard(history, false);
    EXPECT_TRUE(history.HasScoreboard());
    EXPECT_TRUE(ReadAll(shared).contains("scoreboard"));

    history.SetRangeStart(5); // a scoreboard made for another range is dropped with its key
    folders.LoadScoreboard(history, false);
    EXPECT_FALSE(history.HasScoreboard());
    EXPECT_FALSE(ReadAll(shared).contains("scoreboard"));
    EXPECT_FALSE(ReadAll(shared).toLower().contains("[t6]"));
}

// A bare name is looked up in the stored folder and matches FL6.qvh whatever the case of either. A
// name that carries a folder gets ".qvh" appended, and that folder then becomes the stored history
// folder.
TEST_F(ProgramFolders, HistoryPathForFindsTheFileWithoutRegardToCase)
{
    const QString stored = m_dir.filePath("hist");
    Touch(stored + "/FL6.qvh");
    m_settings->WriteText("mirakvrx", "qvhpath", QString(), stored + "/");
    tProgramFolders folders = Folders();
    EXPECT_EQ(folders.HistoryPathFor("Fl6"), stored + "/FL6.qvh");
    EXPECT_EQ(folders.HistoryPathFor(m_dir.filePath("other/pb")), m_dir.filePath("other/pb.qvh"));
    EXPECT_EQ(folders.StoredHistoryFolder(), m_dir.filePath("other/"));
}

// ---------------------------------------------------------------------------------------------
// Old downloads in the maker's folder

namespace {

// Run-log lines are compared whole with QStringList::contains, so any change to the wording logged
// must be made in these two lines as well.
const QString kDeletedLine = QStringLiteral("BaseData.create - deleted exe files in public documents\\quorvex folder.");
const QString kRemovedLine = QStringLiteral("BaseData.create - removed documents\\quorvex folder.");

// Make builds each kind and IsIn recognises it, so a new kind needs a branch in both.
enum class Kind {
    File,     // a plain file (mode 0644)
    Runnable, // a file with its execute bits set
    Folder,   // a folder
    LinkOut,  // a symbolic link to a file outside the maker's folder
    RawName,  // a file whose name is no valid UTF-8 (name given as raw bytes)
};

// When trashed is true the entry must be gone from the maker's folder and be found whole under
// Trash/files.
struct Entry {
    const char *name; // relative to the maker's folder
    Kind kind;
    bool trashed; // false: it must stay where it is
};

// First stands for a call to CleanOldDownloads(false), Second for CleanOldDownloads(true), and
// FirstThenSecond for both calls in that order.
enum class Runs { First, Second, FirstThenSecond };

// folderRemoved expects both the maker's folder to be gone and the removed line to be logged;
// deletedLogged expects the deleted line to be logged.
struct CleanCase {
    const char *label;
    std::vector<Entry> entries;
    Runs runs;
    bool folderRemoved;
    bool deletedLogged;
};

class OldDownloads : public ProgramFolders
{
protected:
    // The maker's folder and the trash both lie under the fake XDG data home, so a clean-up cannot
    // reach the real ones. The log is started so that clean-up lines can be read back through
    // RunLogMessages.
    void SetUp() override
    {
        ProgramFolders::SetUp();
        m_maker = m_home + "/.local/share/quorvex/";
        m_trash = m_home + "/.local/share/Trash/";
        StartLog(m_dir.filePath("settings/dodoruvo.ini"), true);
    }
    // The log is stopped before the base TearDown clears the settings override that names the
    // log's folder.
    void TearDown() override
    {
        StopLog();
        ProgramFolders::TearDown();
    }
    // The bytes each entry holds: its own name, so a mix-up shows.
    static QByteArray Content(const Entry &e) { return QByteArray("download ") + e.name; }
    // Built from bytes because a RawName entry's name is not valid UTF-8, and turning it into a
    // QString would change it; only the folder goes through QFile::encodeName.
    QByteArray RawPath(const QString &folder, const Entry &e) const
    {
        return QFile::encodeName(folder) + QByteArray(e.name);
    }
    // A LinkOut target is written under elsewhere/ with the entry's own bytes, so IsIn can follow
    // the link and compare. A RawName entry is made with POSIX open, because Qt cannot carry the
    // name. O_EXCL makes that open fail if an earlier case left the same file behind.
    void Make(const Entry &e)
    {
        const QString path = m_maker + QString::fromUtf8(e.name);
        switch (e.kind) {
        case Kind::File:
            Touch(path, Content(e));
            break;
        case Kind::Runnable:
            Touch(path, Content(e));
            ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                                        | QFile::ExeOther));
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Kind::LinkOut: {
            const QString target = m_dir.filePath("elsewhere/") + QString::fromUtf8(e.name);
            Touch(target, Content(e));
            QDir().mkpath(m_maker);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        }
        case Kind::RawName: {
            QDir().mkpath(m_maker);
            const int fd = ::open(RawPath(m_maker, e).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            const QByteArray bytes = Content(e);
            ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
            break;
        }
        }
    }
    // Whether the entry is (still) in folder, as what it was made.
    bool IsIn(const QString &folder, const Entry &e) const
    {
        const QString path = folder + QString::fromUtf8(e.name);
        switch (e.kind) {
        case Kind::Folder:
            return QFileInfo(path).isDir();
        case Kind::LinkOut:
            return QFileInfo(path).isSymLink() && FileBytes(path) == Content(e);
        case Kind::RawName:
            return ::access(RawPath(folder, e).constData(), F_OK) == 0;
        default:
            return QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && FileBytes(path) == Content(e);
        }
    }

    QString m_maker, m_trash;
};

} // namespace

TEST_F(OldDownloads, TrashedKeptAndTheEmptyFolderRemoved)
{
    const std::vector<Entry> downloads{{"setup.exe", Kind::File, true}, {"Tessaro-Update.EXE", Kind::File, true}};
    const CleanCase cases[] = {
        {"downloads only, second run", downloads, Runs::Second, true, true},
        {"downloads only, first run: the empty folder stays", downloads, Runs::First, false, false},
        // At start both runs come in turn: the second finds the folder emptied by the first.
        {"both runs in turn", downloads, Runs::FirstThenSecond, true, false},
        {"empty folder, second run", {}, Runs::Second, true, false},
        {"empty folder, first run", {}, Runs::First, false, false},
        {"the suite's files stay",
         {{"qvCommon.ini", Kind::File, false},
          {"kvrx/dodoruvo.ini", Kind::File, false},
          {"kvrx/old.exe", Kind::File, false}, // only what lies directly in the maker's folder
          {"notes.txt", Kind::File, false},
          {"setup.exe.part", Kind::File, false},
          {"archive.exe", Kind::Folder, false},
          {"setup.exe", Kind::File, true}},
         Runs::Second,
         false,
         true},
        {"a runnable download without the suffix",
         {{"tessaro-2.1.run", Kind::Runnable, true}, {"notes.txt", Kind::File, false}},
         Runs::Second,
         false,
         true},
        {"a link goes, what it points to stays", {{"link.exe", Kind::LinkOut, true}}, Runs::Second, true, true},
        {"a name that cannot be read is left, the rest still goes",
         {{"\xff\xfe-setup.exe", Kind::RawName, false}, {"setup.exe", Kind::File, true}},
         Runs::Second,
         false,
         true},
    };
    // The data home and elsewhere/ are wiped before each case, so entries and trash left by an
    // earlier case cannot meet this case's checks.
    for (const CleanCase &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(m_home + "/.local/share").removeRecursively();
        QDir(m_dir.filePath("elsewhere")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_maker));
        for (const Entry &e : c.entries)
            Make(e);
        StartLog(m_dir.filePath("settings/dodoruvo.ini"), true);

        tProgramFolders folders = Folders();
        // First and FirstThenSecond make the false call; Second and FirstThenSecond make the true
        // call, after it.
        if (c.runs != Runs::Second)
            folders.CleanOldDownloads(false);
        if (c.runs != Runs::First)
            folders.CleanOldDownloads(true);

        // exists() follows a link, so a dangling link left behind would read as absent; isSymLink
        // is checked as well to catch it. For a link, the target under elsewhere/ must keep its
        // bytes, which shows that only the link moved.
        for (const Entry &e : c.entries) {
            if (e.trashed) {
                EXPECT_FALSE(QFileInfo(m_maker + QString::fromUtf8(e.name)).exists()
                             || QFileInfo(m_maker + QString::fromUtf8(e.name)).isSymLink())
                    << e.name << " left behind";
                EXPECT_TRUE(IsIn(m_trash + "files/", e)) << e.name << " not in the trash whole";
                EXPECT_TRUE(QFileInfo::exists(m_trash + "info/" + QString::fromUtf8(e.name) + ".trashinfo")) << e.name;
                if (e.kind == Kind::LinkOut) {
                    EXPECT_EQ(FileBytes(m_dir.filePath("elsewhere/") + QString::fromUtf8(e.name)), Content(e));
                }
            } else {
                EXPECT_TRUE(IsIn(m_maker, e)) << e.name << " gone";
            }
        }
        // The maker's folder must be gone exactly when the case expects it removed, and kept
        // otherwise.
        EXPECT_EQ(QFileInfo(m_maker).isDir(), !c.folderRemoved);
        const QStringList log = RunLogMessages(LogFilePath());
        EXPECT_EQ(log.contains(kDeletedLine), c.deletedLogged) << log.join('\n').toStdString();
        EXPECT_EQ(log.contains(kRemovedLine), c.folderRemoved) << log.join('\n').toStdString();

        // Qt cannot name it, so neither can the clean-up of the next case.
        for (const Entry &e : c.entries)
            if (e.kind == Kind::RawName)
                ::unlink(RawPath(m_maker, e).constData());
    }
}

// A plain file takes the place of the trash folder, so there is nowhere to move the download to.
// The working folder is switched to an empty one, so a move to a relative path would leave
// something there to find; the old working folder is set back right after the call.
TEST_F(OldDownloads, NoTrashLeavesTheDownloadsInPlace)
{
    const Entry download{"setup.exe", Kind::File, false};
    Make(download);
    Touch(m_home + "/.local/share/Trash", "not a folder");
    // A move that goes astray lands relative to the working folder: give it one to watch.
    const QString work = m_dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    Folders().CleanOldDownloads(true);
    QDir::setCurrent(before);

    EXPECT_TRUE(IsIn(m_maker, download)) << "the download left the maker's folder without a trash to go to";
    const QStringList stray = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(stray.isEmpty()) << "made in the working folder: " << stray.join(", ").toStdString();
    EXPECT_EQ(FileBytes(m_home + "/.local/share/Trash"), "not a folder");
    EXPECT_TRUE(QFileInfo(m_maker).isDir());
    EXPECT_FALSE(RunLogMessages(LogFilePath()).contains(kDeletedLine));
}

// With no maker's folder, the call makes nothing, neither that folder nor the trash.
TEST_F(OldDownloads, NoMakersFolderNothingMade)
{
    Folders().CleanOldDownloads(true);
    EXPECT_FALSE(QFileInfo::exists(m_maker));
    EXPECT_FALSE(QFileInfo::exists(m_trash));

    // A file where the folder would be is no folder to clean, nor to remove.
    Touch(m_home + "/.local/share/quorvex", "a file");
    // Both calls are made, so neither the first run nor the second may treat the plain file as a
    // folder to empty or remove, and neither may log a line.
    Folders().CleanOldDownloads(false);
    Folders().CleanOldDownloads(true);
    EXPECT_EQ(FileBytes(m_home + "/.local/share/quorvex"), "a file");
    EXPECT_FALSE(QFileInfo::exists(m_trash));
    const QStringList log = RunLogMessages(LogFilePath());
    EXPECT_FALSE(log.contains(kDeletedLine));
    EXPECT_FALSE(log.contains(kRemovedLine));
}
