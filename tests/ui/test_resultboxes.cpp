// The windows tell and ask what the layers below only report: the updater's hand-off, a failed
// upgrade, a history that cannot be opened.

#include "core/savedwheels.h"
#include "history/packedfile.h"
#include "online/updater.h"
#include "platform/shellopen.h"
#include "ui/davutils_ui.h"
#include "ui/resultboxes.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records one message box as the fake runner received it (title, text and icon), before the
// scripted answer is returned.
struct Shown {
    QString title, text;
    QMessageBox::Icon icon;
};

// Replaces message boxes and shell opening with recordings, and gives the updater an environment
// whose processes, sleeping and quitting are fakes, so each test scripts the player's answers and
// checks what would have been shown.
class ResultBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash lets tests build paths inside the folder as folder + name.
        folder = dir.filePath(QStringLiteral("history")) + QLatin1Char('/');
        env.ProgramPath = dir.filePath(QStringLiteral("bin/dodoruvo"));
        // The updater that InstallEmbeddedUpdater writes comes from here: a tiny shell script that
        // exits 0, packed under the name dereriv with UpdaterKey.
        env.EmbeddedPacked = [] {
            return PackFile(QByteArray("#!/bin/sh\nexit 0\n"), QStringLiteral("dereriv"), 0, UpdaterKey());
        };
        // A process counts as running only while its name is in running, so a test decides when
        // the updater seems to have ended; Sleep counts calls instead of waiting.
        env.ProcessRunning = [this](const QString &name) { return running.contains(name); };
        env.Sleep = [this](int) { ++sleeps; };
        env.Quit = [this](int code) { quitCode = code; };
        env.RunAndWait = [](const QString &, const QStringList &) { return 0; };
        // With 3 polls per question, each question comes after 3 sleeps; two questions answered
        // means 6 sleeps.
        env.PollsPerQuestion = 3;
        // Each box is recorded, then answered from the front of answers; an empty queue answers
        // Cancel. The previous runner is kept so TearDown can put it back.
        previousRunner = SetMessageBoxRunner([this](QMessageBox &box) {
            shown.push_back({box.windowTitle(), box.text(), box.icon()});
            return int(answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst());
        });
        // Every open request is recorded and reported as successful.
        previousShell = platform::SetShellOpenHandler([this](const QString &target, platform::ShellVerb) {
            opened << target;
            return true;
        });
    }
    void TearDown() override
    {
        // Restoring both handlers keeps this fixture's fakes out of later tests.
        SetMessageBoxRunner(previousRunner);
        platform::SetShellOpenHandler(previousShell);
    }

    QTemporaryDir dir;
    QString folder;
    tUpdaterEnvironment env;
    QStringList running, opened;
    QList<QMessageBox::StandardButton> answers;
    std::vector<Shown> shown;
    int sleeps = 0, quitCode = 0;
    MessageBoxRunner previousRunner;
    platform::ShellOpenHandler previousShell;
};

} // namespace

// The first call uses a path where nothing was installed and the Cancel answer opens nothing. The
// second uses an empty path, and Ok opens env.WebPage. Both show the same warning, and a missing
// updater never sets a quit code.
TEST_F(ResultBoxes, AMissingUpdaterOffersTheMakersPage)
{
    answers << QMessageBox::Cancel << QMessageBox::Ok;
    EXPECT_FALSE(RunUpdaterAsking(folder + QStringLiteral("dereriv"), {folder}, env));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(RunUpdaterAsking(QString(), {folder}, env));
    EXPECT_EQ(opened, QStringList{env.WebPage});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Drawfetch not Installed"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Drawfetch is apparently not installed or is being blocked")));
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("The link to it is:\n\n  ") + env.WebPage
                                       + QStringLiteral("\n\nClick OK to go to the Quorvex web site to install this "
                                                        "free program.")));
    EXPECT_EQ(quitCode, 0);
}

// The installed updater's name stays in running, so every 3 polls raise the same question. Retry
// waits another 3 polls and Cancel quits with 255: 2 questions × 3 polls gives 6 sleeps.
TEST_F(ResultBoxes, AHungUpdaterIsAskedAboutEveryPeriodAndCancelEndsTheProgramWith255)
{
    const QString path = folder + QStringLiteral("dereriv");
    ASSERT_TRUE(InstallEmbeddedUpdater(path, env));
    running << QStringLiteral("dereriv");
    answers << QMessageBox::Retry << QMessageBox::Cancel;
    EXPECT_FALSE(RunUpdaterAsking(path, {folder}, env));
    ASSERT_EQ(shown.size(), 2u);
    for (const Shown &s : shown) {
        EXPECT_EQ(s.title, QStringLiteral("Drawfetch Problem"));
        EXPECT_EQ(s.text, QStringLiteral("It has been 15 minutes since Drawfetch was started and it\n"
                                         "or DFsetup appears to still be running.\n\n"
                                         "Click retry to wait up to another 15 minutes or cancel to stop\n"
                                         "this program. If Drawfetch or DFsetup has crashed, you may\n"
                                         "need to use the system's task manager to \"end task\"."));
    }
    EXPECT_EQ(sleeps, 6);
    EXPECT_EQ(quitCode, 255);
}

// dfsetup alone counts as running. The question after sleep 3 is answered Retry, and sleep 5
// empties the list, so the wait ends successfully with one box and no quit.
TEST_F(ResultBoxes, AnUpdaterThatEndsWhileThePlayerWaitsIsDone)
{
    const QString path = folder + QStringLiteral("dereriv");
    ASSERT_TRUE(InstallEmbeddedUpdater(path, env));
    running << QStringLiteral("dfsetup");
    env.Sleep = [this](int) {
        if (++sleeps == 5)
            running.clear();
    };
    answers << QMessageBox::Retry;
    EXPECT_TRUE(RunUpdaterAsking(path, {folder}, env));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(quitCode, 0);
}

// Busy gives an Information box titled UpgradeFailed, Cancelled gives a Critical "Upgrade Failed",
// and CannotOpen gives a Warning "Error". Damaged and a success show nothing, which is why only 3
// boxes are expected from 5 calls.
TEST_F(ResultBoxes, UpgradeFailuresAndUnopenableHistoriesAreShownAsBefore)
{
    ShowUpgradeFailure(
        tError(QStringLiteral("The previous version of x is apparently still running"), tErrorKind::Busy));
    ShowUpgradeFailure(tError(QStringLiteral("Download Cancelled!"), tErrorKind::Cancelled));
    ShowHistoryOpenFailure(
        tError(QStringLiteral("Unable to Open file x.qvh (Is a directory)."), tErrorKind::CannotOpen));
    // A damaged history is the caller's to tell, in its own words.
    ShowHistoryOpenFailure(tError(QStringLiteral("Not a history file."), tErrorKind::Damaged));
    ShowHistoryOpenFailure(tResult<void>());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, QStringLiteral("UpgradeFailed"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[1].title, QStringLiteral("Upgrade Failed"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Download Cancelled!"));
    EXPECT_EQ(shown[1].icon, QMessageBox::Critical);
    EXPECT_EQ(shown[2].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Unable to Open file x.qvh (Is a directory)."));
    EXPECT_EQ(shown[2].icon, QMessageBox::Warning);
}

// What the store had to tell on opening comes up as the boxes it always raised, in order.
TEST_F(ResultBoxes, TheStoresMessagesAreShownByTheWindowThatOpenedIt)
{
    // A file the store can open but whose content it does not accept as its format; the message
    // says the unreadable file is kept.
    const QString path = dir.filePath(QStringLiteral("damaged.sw"));
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("KVR ") + QByteArray(60, 'x'));
    damaged.close();
    {
        // The inner scope closes this store before held opens the file again.
        tSavedWheels store(path);
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(shown.empty()) << "the store shows nothing itself";
        ShowStoreResult(store, store.OpenResult());
        // A second call with the same result shows nothing more.
        ShowStoreResult(store, store.OpenResult()); // told once
    }
    // held keeps the file open, so second fails with the locked-file message.
    tSavedWheels held(path);
    tSavedWheels second(path);
    ASSERT_FALSE(second.IsOpen());
    ShowStoreResult(second, second.OpenResult());
    // One box for the damaged format and one for the lock.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.startsWith(
        QStringLiteral("Saved Wheel File is not proper Format.\n\nThe unreadable file was kept as ")));
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[1].text,
              QStringLiteral("Saved Wheels file cannot be opened. The error reported by the system is: The "
                             "file is locked by another process. Please make sure the program is not "
                             "already running."));
}
