// The current history: which file the settings object holds, the ranges stored per history,
// and what the main window shows of it.
#include "ui/configdata.h"
#include "ui/mainform.h"
#include "ui/rangeform.h"
#include "history/programfolders.h"
#include "base/settingspath.h"
#include "ui/indexgridmodel.h"
#include "history/drawimport.h"
#include "history/historywriter.h"
#include "history/packedfile.h"
#include "history/qvh.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QSpinBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/game_fixtures.h"

namespace {

// Imports the named draw files together as one history of the game and writes it to path. A failed
// assertion here returns from this helper only, so the suite set-up that calls it still goes on to
// build the next file.
void BuildFromCsv(const QString &path, const tHistoryGame &game, const QStringList &csv)
{
    QStringList files;
    for (const QString &name : csv)
        files << DrawsPath(name);
    // The KeepSound import of all files in one call must give no error text and at least one
    // drawing before the writer runs. The writer's own result is checked as well.
    const auto result = tDrawImport(game, tImportMode::KeepSound).ImportFiles(files);
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    ASSERT_FALSE(result.Drawings.empty());
    ASSERT_TRUE(tHistoryWriter::Write(path, game, result.Drawings));
}

// A home, settings folder and history folder of its own, with the real Powerball and Lotto 6/49
// histories built once for the whole suite.
class CurrentHistory : public ::testing::Test
{
protected:
    // Builds the two history files once, into a shared temporary folder. Each test copies them in
    // SetUp rather than importing again.
    static void SetUpTestSuite()
    {
        s_data = new QTemporaryDir;
        // The pb history is made from two draw files imported as one list. The ca649 history is
        // made from a single file.
        BuildFromCsv(s_data->filePath("pb.qvh"), BundledGame("pb5"),
                     {"powerball-1997-2015.csv", "powerball-2015-now.csv"});
        BuildFromCsv(s_data->filePath("ca649.qvh"), BundledGame("can649"), {"lotto649-1982-2025.csv"});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the shared folder and the files built in it.
        delete s_data;
        s_data = nullptr;
    }

    void SetUp() override
    {
        // m_hist ends in a slash, so file names are appended to it directly, as in m_hist + name
        // throughout.
        m_hist = m_dir.filePath("hist/");
        QDir().mkpath(m_hist);
        // Each test works on its own copies. A test that deletes one, as the lock test does with
        // pb.qvh, leaves the shared files as they were.
        for (const char *name : {"pb.qvh", "ca649.qvh"})
            QFile::copy(s_data->filePath(name), m_hist + name);
        // Opening for writing creates the file empty, and the QFile closes it when SetUp returns.
        QFile updater(m_hist + "dereriv"); // the updater's presence makes the folder the one in use
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        // Both variables are saved here so that TearDown can put them back after they have pointed
        // into the test folder.
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("home/.local/share").toUtf8());
        // The search roots, settings folder and program path are pointed inside m_dir as well.
        SetSearchRootsOverride({m_dir.filePath("home/")});
        SetSettingsFolderOverride(m_dir.filePath("settings"));
        SetProgramFilePathOverride(m_dir.filePath("bin/dodoruvo"));
        // An empty command line hands over no history. The hand-over tests replace it after SetUp
        // has run.
        SetProgramCommandLineOverride(QString());
        // Every test starts from settings that hold only the history folder, with no stored pick
        // size and no history list.
        WriteSettings(QString());
    }
    void TearDown() override
    {
        // Reverses the overrides made in SetUp and restores the two saved variables.
        ClearProgramOverrides();
        SetSearchRootsOverride({});
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    // Rewrites the whole settings file, since WriteOnly truncates it. It writes the [mirakvrx]
    // section with qvhpath set to m_hist, then extra, which lands in the same section and must end
    // its own lines with \r\n.
    void WriteSettings(const QString &extra)
    {
        QDir().mkpath(m_dir.filePath("settings"));
        QFile f(m_dir.filePath("settings/dodoruvo.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[mirakvrx]\r\nqvhpath=" + m_hist + "\r\n" + extra).toUtf8());
    }
    // Returns the settings file's text, or an empty string when it cannot be opened. It is used to
    // check that a key was never written.
    QString Ini()
    {
        QFile f(m_dir.filePath("settings/dodoruvo.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // One folder serves the whole suite: it is created in SetUpTestSuite and freed in
    // TearDownTestSuite. Being inline lets it be defined inside the class.
    static inline QTemporaryDir *s_data = nullptr;
    // Fresh for each test and removed with the fixture, taking the copies and the settings with
    // it.
    QTemporaryDir m_dir;
    QString m_hist;
    QByteArray m_oldHome, m_oldData;
};

} // namespace

TEST_F(CurrentHistory, PowerBallGameWheelsItsDrawSize)
{
    {
        // The inner braces end config before again is built, so again sees only what config left
        // in the settings file.
        tConfigdata config(nullptr);
        // Before any file is opened, the config reports no history, and the box and hint show the
        // empty-state texts.
        EXPECT_FALSE(config.HistoryLoaded());
        EXPECT_EQ(config.HistoryBoxText(), "No Lotto Selected");
        EXPECT_EQ(config.HistoryHint(), "Click to pick a history file.");
        config.OpenHistoryFile(m_hist + "pb.qvh");
        ASSERT_TRUE(config.HistoryLoaded());
        // Opening the pb history sets the pick size to 5 and the number top to 69, and files the
        // history under pick 5 as "pb|".
        EXPECT_TRUE(config.WheelsMainOnly());
        EXPECT_EQ(config.LastBetsize(), 5);
        EXPECT_EQ(config.NumberRangeTop(), 69);
        EXPECT_EQ(config.LastQvh(5), "pb|");
        EXPECT_EQ(config.HistoryBoxText(), "Powerball");
        // The default range covers every drawing, so a history of N drawings ends its hint with
        // "Currently N drawings selected from 1 to N."
        EXPECT_TRUE(config.HistoryHint().endsWith(
            QStringLiteral("Currently %1 drawings selected from 1 to %1.").arg(config.History().DrawingCount())));
    }
    // The next start reopens it for the stored pick size.
    tConfigdata again(nullptr);
    // A config built with nothing opened reopens the history stored for the stored pick size.
    EXPECT_EQ(again.LastBetsize(), 5);
    EXPECT_TRUE(again.HistoryLoaded());
    EXPECT_EQ(again.History().GameName(), "Powerball");
}

TEST_F(CurrentHistory, StoredRangesKeptAndRemoved)
{
    tConfigdata config(nullptr);
    const QString file = m_hist + "ca649.qvh";
    ASSERT_TRUE(config.OpenHistory(file));
    int start = 0, end = 0;
    // DefaultRange fills start and end through its reference arguments.
    config.History().DefaultRange(start, end);

    config.SaveHistoryRange(file, start, false, end); // the default with bonus included: nothing
    EXPECT_FALSE(config.ValueExists("ca649", "qvhrange"));
    // A negative start counts back from the end. With end N, -100 selects drawings N-99 to N and
    // is stored as the text "-100,N,0".
    config.SaveHistoryRange(file, -100, false, end); // the last 100 drawings
    EXPECT_EQ(config.ReadText("ca649", "qvhrange", QString()), QStringLiteral("-100,%1,0").arg(end));
    // Reopening applies the stored text, so the range holds 100 drawings and ends at the last one.
    ASSERT_TRUE(config.OpenHistory(file));
    EXPECT_EQ(config.History().RangeLength(), 100);
    EXPECT_EQ(config.History().RangeEnd(), config.History().DrawingCount());

    // A stored text equal to the default range with the bonus unchanged is removed on opening.
    config.WriteText("ca649", "qvhrange", QString(), QStringLiteral("%1,%2,0").arg(start).arg(end));
    ASSERT_TRUE(config.OpenHistory(file));
    // The stored text equalled the default, so opening removed the key.
    EXPECT_FALSE(config.ValueExists("ca649", "qvhrange"));

    // A garbage text opens the default range.
    config.WriteText("ca649", "qvhrange", QString(), "junk,,x");
    ASSERT_TRUE(config.OpenHistory(file));
    // Start 1 is the first drawing, where the default range begins.
    EXPECT_EQ(config.History().RangeStart(), 1);
}

TEST_F(CurrentHistory, ARangeChosenTwiceStaysStored)
{
    tConfigdata config(nullptr);
    const QString file = m_hist + "ca649.qvh";
    ASSERT_TRUE(config.OpenHistory(file));
    const int end = config.History().DrawingCount();
    // Applied first and stored afterwards, as the windows do: the choice is no default.
    config.History().SetRangeStart(200);
    config.History().SetRangeEnd(end);
    config.SaveHistoryRange(file, 200, false, end);
    EXPECT_EQ(config.ReadText("ca649", "qvhrange", QString()), QStringLiteral("200,%1,0").arg(end));
    // Reopened with that range applied, the same choice again keeps it.
    ASSERT_TRUE(config.OpenHistory(file));
    ASSERT_EQ(config.History().RangeStart(), 200);
    config.SaveHistoryRange(file, 200, false, end);
    EXPECT_EQ(config.ReadText("ca649", "qvhrange", QString()), QStringLiteral("200,%1,0").arg(end));
}

TEST_F(CurrentHistory, HandedOverHistoryOpensWithItsRangeAndBonusExcluded)
{
    // The hand-over names the ca649 file with s=100, e=250 and b-. The config opens it even though
    // no history list is stored.
    SetProgramCommandLineOverride("/o*=" + m_hist + "ca649.qvh s=100 e=250 b-");
    tConfigdata config(nullptr);
    ASSERT_TRUE(config.HistoryLoaded());
    EXPECT_EQ(config.History().RangeStart(), 100);
    EXPECT_EQ(config.History().RangeEnd(), 250);
    EXPECT_EQ(config.History().BonusIncluded(), 0);
    EXPECT_EQ(config.LastBetsize(), 6);
    // The range is inclusive: 250 - 100 + 1 = 151 drawings.
    EXPECT_TRUE(
        config.HistoryHint().endsWith("Currently 151 drawings selected from 100 to 250 -- bonus numbers excluded."));
}

TEST_F(CurrentHistory, MissingFilesAndGarbageFallBack)
{
    // LastQvhList holds eight comma-separated slots, and slot pick - 3 belongs to a pick size.
    // Pick 6 therefore reads the fourth slot, which here names a file that does not exist.
    WriteSettings("LastBetsize=6\r\nLastQvhList=,,,gone,,,,\r\n");
    // The hand-over names a missing file with a non-numeric s=, then a second /o= naming a folder
    // that does not exist. None of it loads a history or counts as handed over.
    SetProgramCommandLineOverride("/o*=" + m_hist + "missing.qvh s=x /o=\"/no/such/folder\"");
    tConfigdata config(nullptr);
    EXPECT_FALSE(config.HistoryLoaded());
    EXPECT_FALSE(config.HandedOver());
    EXPECT_EQ(config.HistoryBoxText(), "No Lotto Selected");
}

TEST_F(CurrentHistory, MainWindowShowsTheGameAndGreysWiderWheels)
{
    // Each case gives a history's file, its pick size, its highest number and the text the history
    // box shows for it.
    struct Case {
        const char *file;
        int pick;
        int top;
        const char *name;
    } cases[] = {
        {"pb.qvh", 5, 69, "Powerball"},
        {"ca649.qvh", 6, 49, "Lotto 6/49"},
    };
    for (const auto &c : cases) {
        // The history list puts pb in slot 2 for pick 5 and ca649 in slot 3 for pick 6, matching
        // each case's pick.
        WriteSettings(QStringLiteral("LastBetsize=%1\r\nLastQvhList=%2\r\n")
                          .arg(c.pick)
                          .arg(c.pick == 5 ? ",,pb,,,,," : ",,,ca649,,,,"));
        // A new form is built for each case after its settings are written, so it reads that
        // case's pick size and history at construction.
        TKvrMainForm form;
        ASSERT_FALSE(form.CreationFailed());
        EXPECT_EQ(form.HistoryBox()->text(), c.name);
        EXPECT_TRUE(form.LockBox()->isVisibleTo(&form));
        EXPECT_EQ(form.CurrentPick(), c.pick);
        auto *model = form.findChild<tIndexGridModel *>();
        ASSERT_NE(model, nullptr);
        // Row r of the model wheels pick + r + 1 numbers: the last row within the game keeps its
        // colour, the next turns grey.
        const int lastUsable = c.top - c.pick - 1;
        const QColor grey(128, 128, 128);
        EXPECT_NE(model->data(model->index(lastUsable, 0), Qt::ForegroundRole).value<QColor>(), grey) << c.name;
        EXPECT_EQ(model->data(model->index(lastUsable + 1, 0), Qt::ForegroundRole).value<QColor>(), grey) << c.name;
    }
}

TEST_F(CurrentHistory, LockSwitchingToAPickWhoseHistoryWasDeleted)
{
    // Both picks have a stored history, and pick 6 opens ca649 at start.
    WriteSettings("LastBetsize=6\r\nLastQvhList=,,pb,ca649,,,,\r\n");
    TKvrMainForm form;
    ASSERT_EQ(form.HistoryBox()->text(), "Lotto 6/49");
    // The pb file is removed only after the form has opened ca649. Switching to pick 5 then finds
    // a stored name with no file behind it, and the form must drop ca649 as well.
    QFile::remove(m_hist + "pb.qvh");
    form.SelectPick(5);
    EXPECT_EQ(form.HistoryBox()->text(), "No Lotto Selected");
    EXPECT_FALSE(form.Config()->HistoryLoaded());
}

TEST_F(CurrentHistory, UpdaterKeySeedIsASettingWithTheBuiltInDefault)
{
    {
        tConfigdata config(nullptr);
        // With no key in the settings, the built-in default is returned.
        EXPECT_EQ(config.UpdaterKeySeed(), kDefaultUpdaterKeySeed);
    }
    // Reading the default, and then destroying that config, leaves the key out of the file.
    EXPECT_FALSE(Ini().contains("updaterkeyseed"));
    // A value stored in the section replaces the default.
    WriteSettings("updaterkeyseed=1234\r\n");
    tConfigdata config(nullptr);
    EXPECT_EQ(config.UpdaterKeySeed(), 1234);
}

// "Change Drawing Range" applies the choice to the current history and keeps it for the next
// start, also when the same range is chosen again.
TEST_F(CurrentHistory, ChangeDrawingRangeAppliesAndKeepsTheChoice)
{
    WriteSettings("LastBetsize=6\r\nLastQvhList=,,,ca649,,,,\r\n");
    // The second round builds a new form, which opens with the range stored by the first round and
    // picks 1000 again. This is the case of a range chosen twice.
    for (int round = 0; round < 2; ++round) {
        TKvrMainForm form;
        ASSERT_EQ(form.HistoryBox()->text(), "Lotto 6/49");
        // The timer is queued before the trigger. The range dialog's modal loop runs it once the
        // dialog is up, so activeModalWidget finds the dialog. A failed ASSERT here returns from
        // the lambda only.
        QTimer::singleShot(0, [] {
            auto *range = qobject_cast<TRangeForm *>(QApplication::activeModalWidget());
            ASSERT_NE(range, nullptr);
            range->edStart->setValue(1000);
            // setValue alone does not emit editingFinished, so it is emitted by hand and anything
            // connected to it sees the new start as it would after typing.
            range->edStart->editingFinished();
            // Clicking OK closes the dialog and lets trigger return.
            range->BtnOK->click();
        });
        form.ChangeRangeAction()->trigger();
        const tQvh &history = form.Config()->History();
        // Only the start changed, so the end stays at the last drawing.
        EXPECT_EQ(history.RangeStart(), 1000) << round;
        EXPECT_EQ(history.RangeEnd(), history.DrawingCount()) << round;
        EXPECT_TRUE(form.HistoryBox()->toolTip().contains(QStringLiteral("from 1000 to"))) << round;
    }
    // Built after both rounds, this form reads the range they stored.
    TKvrMainForm again;
    EXPECT_EQ(again.Config()->History().RangeStart(), 1000);
}
