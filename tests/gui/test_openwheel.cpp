// File › Open Wheel… and File › Recent Wheels: a binary wheel file in the viewer, the last eight
// files kept in the settings, files that are gone leave the list.
#include "support/program_folders.h"
#include "base/config.h"
#include "base/davutils.h"
#include "base/runlog.h"
#include "base/safefile.h"
#include "base/settingspath.h"
#include "core/filteredwheel.h"
#include "support/wheel_fixtures.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/mainform.h"
#include "ui/recentwheels.h"
#include "ui/savedwheellist.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class OpenWheel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(UseProgramFolders(fDir.path()));
        fPreviousRunner = SetMessageBoxRunner([this](QMessageBox &box) {
            fMessages << box.text();
            return int(QMessageBox::Ok);
        });
        fForm = std::make_unique<TKvrMainForm>();
        tSavedWheelEnvironment env;
        env.OpenFile = [this](const QString &, const QString &, const QString &) { return fChosen; };
        env.View = [this](tFilteredWheel &wheel) {
            fViewed.push_back(wheel.Def());
            return 0;
        };
        fForm->SavedWheelList()->SetEnvironment(env);
    }

    void TearDown() override
    {
        fForm.reset();
        SetMessageBoxRunner(fPreviousRunner);
        StopLog();
        ClearProgramOverrides();
    }

    QString Path(const char *sub) const { return QDir(fDir.path()).filePath(QString::fromLatin1(sub)); }

    QString WriteWheel(const QString &name, int pick, int numbers)
    {
        tFilteredWheel wheel(SequentialWheel(pick, numbers, 0, 49));
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        EXPECT_TRUE(wheel.WriteToStream(bytes));
        const QString path = QDir(fDir.path()).filePath(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes.data()));
        return path;
    }

    QStringList RecentEntries()
    {
        QMenu *menu = fForm->RecentWheelsMenu();
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        return texts;
    }

    QAction *RecentEntry(int i)
    {
        emit fForm->RecentWheelsMenu()->aboutToShow();
        return fForm->RecentWheelsMenu()->actions().value(i);
    }

    QTemporaryDir fDir;
    std::unique_ptr<TKvrMainForm> fForm;
    QString fChosen;
    std::vector<tWheelDef> fViewed;
    QStringList fMessages;
    MessageBoxRunner fPreviousRunner;
};

TEST_F(OpenWheel, FileOpenShowsTheWheelAndRemembersIt)
{
    QAction *open = fForm->OpenWheelAction();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(fForm->findChild<QMenu *>(QStringLiteral("FileMenu"))->actions().value(0), open) << "first in File";
    EXPECT_EQ(RecentEntries(), QStringList{QStringLiteral("No Recent Wheels")});
    EXPECT_FALSE(RecentEntry(0)->isEnabled());

    fChosen = WriteWheel(QStringLiteral("seven.bsw"), 7, 9);
    open->trigger();
    ASSERT_EQ(fViewed.size(), 1u);
    EXPECT_EQ(fViewed[0].Pick, 7);
    EXPECT_EQ(fViewed[0].NumberCount, 9);
    EXPECT_EQ(RecentWheelFiles(*fForm->Config()), QStringList{fChosen});

    // Cancelling the file dialog opens nothing and changes nothing.
    const QString seven = fChosen;
    fChosen.clear();
    open->trigger();
    EXPECT_EQ(fViewed.size(), 1u);

    // A second file goes first; the first one opened again from the menu.
    fChosen = WriteWheel(QStringLiteral("six & more.bsw"), 6, 10);
    open->trigger();
    EXPECT_EQ(RecentWheelFiles(*fForm->Config()), (QStringList{fChosen, seven}));
    const QStringList entries = RecentEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], QStringLiteral("&1  six && more.bsw"));
    EXPECT_EQ(entries[1], QStringLiteral("&2  seven.bsw"));
    EXPECT_EQ(RecentEntry(1)->toolTip(), seven);
    RecentEntry(1)->trigger();
    ASSERT_EQ(fViewed.size(), 3u);
    EXPECT_EQ(fViewed[2].Pick, 7);
    EXPECT_EQ(RecentWheelFiles(*fForm->Config()).value(0), seven) << "opened last, first in the list";

    // The list is in the settings file: a new main window reads it back.
    ASSERT_TRUE(fForm->Config()->Flush());
    tConfig reread(fForm->Config()->FileName());
    EXPECT_EQ(RecentWheelFiles(reread).size(), 2);
}

TEST_F(OpenWheel, RecentWheelsKeepEightAndDropFilesThatAreGoneOrNoWheel)
{
    tConfig &config = *fForm->Config();
    for (int i = 0; i < 10; ++i)
        AddRecentWheelFile(config, QDir(fDir.path()).filePath(QStringLiteral("w%1.bsw").arg(i)));
    const QStringList kept = RecentWheelFiles(config);
    ASSERT_EQ(kept.size(), kRecentWheelCount);
    EXPECT_TRUE(kept[0].endsWith(QStringLiteral("w9.bsw")));
    EXPECT_TRUE(kept[7].endsWith(QStringLiteral("w2.bsw")));

    // w9.bsw does not exist: opening it says so and drops it.
    RecentEntry(0)->trigger();
    EXPECT_TRUE(fViewed.empty());
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].contains(QStringLiteral("w9.bsw"))) << fMessages[0].toStdString();
    EXPECT_EQ(RecentWheelFiles(config).size(), kRecentWheelCount - 1);

    // A file that is no wheel: the viewer path's message, and it leaves the list too.
    const QString letter = RecentWheelFiles(config)[0];
    ASSERT_TRUE(WriteWholeFile(letter, QByteArray("not a wheel")));
    RecentEntry(0)->trigger();
    EXPECT_TRUE(fViewed.empty());
    EXPECT_EQ(fMessages.size(), 2);
    EXPECT_FALSE(RecentWheelFiles(config).contains(letter));

    // Clear empties it.
    emit fForm->RecentWheelsMenu()->aboutToShow();
    fForm->RecentWheelsMenu()->actions().last()->trigger();
    EXPECT_TRUE(RecentWheelFiles(config).isEmpty());
}

} // namespace
