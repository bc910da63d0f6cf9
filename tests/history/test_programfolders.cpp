#include "history/programfolders.h"

#include "base/config.h"
#include "base/settingspath.h"
#include "history/historywriter.h"
#include "history/qvh.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A home, data and settings folder of its own for every test.
class ProgramFolders : public ::testing::Test {
protected:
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
    void TearDown() override
    {
        m_settings.reset();
        SetSearchRootsOverride({});
        ClearProgramOverrides();
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    tProgramFolders Folders(const QString &program = QString())
    {
        return tProgramFolders(*m_settings, "mirakvrx", program.isEmpty() ? m_dir.filePath("bin/dodoruvo") : program);
    }

    QTemporaryDir m_dir;
    QString m_home;
    QByteArray m_oldHome, m_oldData;
    std::unique_ptr<tConfig> m_settings;
};

} // namespace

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
    const tStartupSwitches folder = ParseStartupSwitches("/log /o=\"/media/Stick/Some Folder\"");
    EXPECT_TRUE(folder.Log);
    EXPECT_TRUE(folder.FolderSwitch);
    EXPECT_EQ(folder.Folder, "/media/Stick/Some Folder");
    EXPECT_FALSE(folder.NoSplash);
}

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
