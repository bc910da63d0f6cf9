// The history chooser as a player uses it, on a folder of 302 synthetic histories: typing to
// find a game, choosing, "NO Lotto", favourites, deleting a file, changing the folder, running
// the updater; and the main window's history box opening it.

#include "base/settingspath.h"
#include "history/favorites.h"
#include "history/packedfile.h"
#include "history/programfolders.h"
#include "history/qvhlist.h"
#include "history/stateabbrev.h"
#include "base/config.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/favoritesbar.h"
#include "ui/mainform.h"
#include "ui/qvhopenform.h"
#include "support/fixtures.h"
#include "support/many_histories.h"

#include "history/qvh.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

namespace {

// Handles spaces, digits and letters. Each press is delivered at once through sendEvent, with its
// key code and text, and no release is sent. For example, "ny6" sends Key_N, Key_Y and Key_6 with
// the texts "n", "y" and "6".
void Type(QWidget *target, const QString &keys)
{
    for (const QChar c : keys) {
        const int key = c == QLatin1Char(' ') ? Qt::Key_Space
                        : c.isDigit()         ? Qt::Key_0 + (c.unicode() - '0')
                                              : Qt::Key_A + (c.toUpper().unicode() - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// For keys with no text, such as Backspace, Return or Escape.
void PressKey(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// The synthetic histories are written once per suite into a master folder. Each test copies them
// into its own folder, so deleting, rewriting or favouriting files never affects another test.
class Chooser : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        master = new QTemporaryDir;
        masterFolder = master->filePath(QStringLiteral("hist/"));
        // WriteManyHistories returns a number that must exceed 300. An ASSERT here aborts the
        // set-up for the whole suite.
        ASSERT_GT(WriteManyHistories(masterFolder, 3), 300);
    }
    static void TearDownTestSuite()
    {
        delete master;
        master = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // root keeps a trailing slash, so paths are built by plain concatenation. Files deleted
        // through the chooser land under home/Trash/files.
        root = dir.path() + QLatin1Char('/');
        UseHomeFolder(root + QStringLiteral("home"));
        // Qt expects the runtime directory to exist with owner-only permissions. Each test gets
        // its own.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("run")));
        QDir().mkpath(root + QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder = root + QStringLiteral("hist/");
        QDir().mkpath(folder);
        for (const QString &name : QDir(masterFolder).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(masterFolder + name, folder + name));

        // Every box is recorded and answered with answer, which tests switch between Yes and No.
        // The input runner records caption, prompt and old text joined by '|' and replaces the
        // text with typed. The folder browser records title and start folder and returns
        // nextFolder.
        previousBoxes = SetMessageBoxRunner([this](QMessageBox &box) {
            boxes << box.text();
            return int(answer);
        });
        previousInput =
            SetInputTextRunner([this](QWidget *, const QString &caption, const QString &prompt, QString &text) {
                inputs << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + text;
                text = typed;
                return true;
            });
        previousBrowser = SetFolderBrowser([this](QWidget *, const QString &title, const QString &start) {
            browsed << title + QLatin1Char('|') + start;
            return nextFolder;
        });
        // No process is ever reported as running, and sleeping does nothing, so the updater path
        // never waits. The embedded updater is packed on the fly with the current date and the
        // default key.
        environment.ProcessRunning = [](const QString &) { return false; };
        environment.Sleep = [](int) {};
        environment.EmbeddedPacked = [] {
            return PackFile("#!/bin/sh\n", QStringLiteral("dereriv"), PackedFileDate(QDateTime::currentDateTime()),
                            UpdaterKey(kDefaultUpdaterKeySeed));
        };
        // Each updater start is recorded as program and arguments. The favourites found at that
        // moment in the updater's settings for the first argument's folder are kept too. When
        // updaterWrites is set, the updater writes "oh05" and "pb5" into that folder. The exit
        // code is always 0.
        environment.RunAndWait = [this](const QString &program, const QStringList &arguments) {
            started << program + QLatin1Char(' ') + arguments.join(u' ');
            favoritesAtStart << tConfig(UpdaterSettingsPath(arguments.value(0)))
                                    .ReadText(QStringLiteral("qvhhttp"), QStringLiteral("favorites"), QString());
            if (updaterWrites) {
                for (const tSyntheticGame &game : ManyHistoryGames())
                    if (game.BaseName == QStringLiteral("oh05") || game.BaseName == QStringLiteral("pb5")) {
                        QFile f(IncludeBackslash(arguments.value(0)) + game.BaseName + QStringLiteral(".qvh"));
                        f.open(QIODevice::WriteOnly);
                        f.write(SyntheticHistory(game));
                    }
            }
            return 0;
        };
        // An empty file at the updater path, so the chooser finds an updater there. The file is
        // closed when exe goes out of scope.
        QFile exe(folder + QStringLiteral("dereriv"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        SetMessageBoxRunner(previousBoxes);
        SetInputTextRunner(previousInput);
        SetFolderBrowser(previousBrowser);
        SetChooserRunner({});
    }

    // A CurrentFile that is only the folder means no current game. The updater environment is
    // copied into the request, so later changes to the fixture's environment do not reach a
    // request already built.
    tChooserRequest Request(const QString &current, const QString &state = QString())
    {
        tChooserRequest request;
        request.CurrentFile = current;
        request.StateCode = state;
        request.UpdaterPath = folder + QStringLiteral("dereriv");
        request.UpdaterEnvironment = environment;
        request.ProgramPath = root + QStringLiteral("bin/dodoruvo");
        request.ProgramName = QStringLiteral("dodoruvo");
        return request;
    }
    // Gives "state/basename" for the focused node, for example "ny/pb5", or an empty string when
    // nothing is focused.
    static QString Focused(const TQvhOpenForm &form)
    {
        const int node = form.FocusedNode();
        if (node < 0)
            return QString();
        const tChooserNode &n = form.Model()->Tree().Node(node);
        return n.StateCode + QLatin1Char('/') + form.Catalogue()->BaseName(n.CatalogueIndex);
    }
    static QStringList Captions(const TQvhOpenForm &form)
    {
        QStringList captions;
        for (const QToolButton *b : form.Favorites()->Buttons())
            captions << b->text();
        return captions;
    }
    // Focuses a game by typing, as the player would.
    static void Find(TQvhOpenForm &form, const QString &keys) { Type(form.Tree(), QStringLiteral(" ") + keys); }

    // Shared by all tests of the suite; the master folder is removed when the suite ends.
    static inline QTemporaryDir *master = nullptr;
    static inline QString masterFolder;
    QTemporaryDir dir;
    QString root;
    QString folder;
    QStringList boxes;
    QStringList inputs;
    QStringList browsed;
    QStringList started;
    QStringList favoritesAtStart;
    // typed is the caption a rename receives; answer defaults to Yes for every box.
    QString typed = QStringLiteral("MY LOTTO");
    QString nextFolder;
    bool updaterWrites = false;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    tUpdaterEnvironment environment;
    MessageBoxRunner previousBoxes;
    tInputTextRunner previousInput;
    tFolderBrowser previousBrowser;
};

} // namespace

// Opened on "pb5.qvh" under the state "ny", so the same file can sit under more than one state.
TEST_F(Chooser, TypingNy6FindsTheGameAndSelectReturnsItWithItsState)
{
    QString result;
    SetChooserRunner([&](TQvhOpenForm &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Select History File - ") + folder.chopped(1));
        // Opened on the current game under the state it was chosen under.
        EXPECT_EQ(Focused(form), QStringLiteral("ny/pb5"));
        EXPECT_EQ(form.SelectButton()->text(), QStringLiteral("Select"));

        // The digit 6 finds "ny06", and the search label shows the matched name, not the keys
        // typed.
        Type(form.Tree(), QStringLiteral("ny6"));
        EXPECT_EQ(Focused(form), QStringLiteral("ny/ny06"));
        EXPECT_EQ(form.SearchLabel()->text(), QStringLiteral("ny06"));
        EXPECT_FALSE(form.SearchProgressLabel()->isHidden());
        PressKey(form.Tree(), Qt::Key_Backspace);
        EXPECT_EQ(form.SearchLabel()->text(), QStringLiteral("ny0"));
        PressKey(form.Tree(), Qt::Key_Return);
    });
    EXPECT_TRUE(OpenHistoryChooser(Request(folder + QStringLiteral("pb5.qvh"), QStringLiteral("ny")), result));
    // The result is the chosen path followed by ';' and the state it was chosen under.
    EXPECT_EQ(result, folder + QStringLiteral("ny06;ny"));
    EXPECT_TRUE(boxes.isEmpty());
    // The catalogue is written on closing, so the next opening reads no file again.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("qvhlist.hfl")));
}

// The first case passes only the folder, so there is no current game. Choosing then succeeds with
// an empty result.
TEST_F(Chooser, NoLottoAndAVanishedFileAndCancel)
{
    QString result;
    // No current game: nothing focused, the button reads "NO Lotto" and choosing gives nothing.
    SetChooserRunner([&](TQvhOpenForm &form) {
        EXPECT_EQ(form.FocusedNode(), -1);
        EXPECT_EQ(form.SelectButton()->text(), QStringLiteral("NO Lotto"));
        EXPECT_EQ(form.SelectButton()->toolTip(), QStringLiteral("Click to set NO LOTTO SELECTED"));
        form.SelectButton()->click();
    });
    EXPECT_TRUE(OpenHistoryChooser(Request(folder), result));
    EXPECT_EQ(result, QString());

    // A file that vanished after the catalogue was made is refused; the current one stays.
    SetChooserRunner([&](TQvhOpenForm &form) {
        Find(form, QStringLiteral("tx5"));
        ASSERT_EQ(Focused(form), QStringLiteral("tx/tx05"));
        QFile::remove(folder + QStringLiteral("tx05.qvh"));
        form.Choose();
    });
    // A refused choice returns false and leaves result holding the request's current file.
    EXPECT_FALSE(OpenHistoryChooser(Request(folder + QStringLiteral("ny06.qvh"), QStringLiteral("ny")), result));
    EXPECT_EQ(result, folder + QStringLiteral("ny06.qvh"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], MissingFileMessage());

    SetChooserRunner([&](TQvhOpenForm &form) { PressKey(form.Tree(), Qt::Key_Escape); });
    // Escape closes the chooser like a cancel.
    EXPECT_FALSE(OpenHistoryChooser(Request(folder + QStringLiteral("ny06.qvh")), result));
    EXPECT_EQ(result, folder + QStringLiteral("ny06.qvh"));
}

// A history whose drawings break its game's rules is not taken: the chooser names the first
// faulty drawing and offers Drawfetch to build it again.
TEST_F(Chooser, ADamagedHistoryIsRefusedAndTheUpdaterOffered)
{
    const QString path = folder + QStringLiteral("tx05.qvh");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    QByteArray damaged;
    // Flips the low six bits of one byte at a time after the header. The first copy refused with
    // the "damaged: drawing" error is kept. Bytes whose flip fails differently, or does not fail
    // at all, are skipped.
    for (int at = kQvhHeaderSize; at < good.size() && damaged.isEmpty(); ++at) {
        QByteArray bytes = good;
        bytes[at] = char(uint8_t(bytes[at]) ^ 0x3F);
        tQvh q;
        if (!q.OpenData(bytes) && q.LastError().contains(QLatin1String("is damaged: drawing")))
            damaged = bytes;
    }
    ASSERT_FALSE(damaged.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();

    QString result;
    SetChooserRunner([&](TQvhOpenForm &form) {
        Find(form, QStringLiteral("tx5"));
        ASSERT_EQ(Focused(form), QStringLiteral("tx/tx05"));
        // Each Choose raises a box, so two boxes are expected. Answering No must not start the
        // updater; answering Yes starts it once. reject() then ends the chooser with no choice.
        answer = QMessageBox::No;
        form.Choose();
        EXPECT_TRUE(started.isEmpty());
        answer = QMessageBox::Yes;
        form.Choose();
        EXPECT_EQ(started.size(), 1);
        form.reject();
    });
    EXPECT_FALSE(OpenHistoryChooser(Request(folder + QStringLiteral("ny06.qvh"), QStringLiteral("ny")), result));
    EXPECT_EQ(result, folder + QStringLiteral("ny06.qvh"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The history file is damaged: drawing "))) << boxes[0].toStdString();
}

TEST_F(Chooser, FavouritesAreAddedRenamedAndChosenFromTheirButtons)
{
    QString result;
    SetChooserRunner([&](TQvhOpenForm &form) {
        Find(form, QStringLiteral("ny6"));
        form.AddToFavorites();
        Find(form, QStringLiteral("nypb"));
        ASSERT_EQ(Focused(form), QStringLiteral("ny/pb5"));
        form.AddToFavorites();
        // Default captions tell games of a state apart: ny06 is the pick 6 game of 53 numbers.
        EXPECT_EQ(Captions(form), (QStringList{QStringLiteral("NY53"), QStringLiteral("PB69")}));
        EXPECT_EQ(
            form.Favorites()->Buttons()[1]->toolTip(),
            QStringLiteral(
                "Select NEW YORK Powerball Lottery. Right click to remove this favorite or to change the label."));

        // Twice is refused with a message.
        form.AddToFavorites();
        EXPECT_EQ(boxes, QStringList{QStringLiteral("File pb5 is already a Favorite.")});

        // The rename prompt shows the old caption, and the new caption comes from typed, "MY
        // LOTTO".
        form.Favorites()->ChangeNameOnButton(1);
        EXPECT_EQ(inputs, QStringList{QStringLiteral("Change Favorite Caption|New Favorite Caption|PB69")});
        EXPECT_EQ(Captions(form), (QStringList{QStringLiteral("NY53"), QStringLiteral("MY LOTTO")}));
        // Buttons sit side by side from x = 10.
        EXPECT_EQ(form.Favorites()->Buttons()[0]->x(), 10);
        EXPECT_EQ(form.Favorites()->Buttons()[1]->x(), form.Favorites()->Buttons()[0]->geometry().right() + 1);

        // The choice is posted, so events must be handled before the runner returns.
        form.Favorites()->Buttons()[1]->click();
        QCoreApplication::processEvents(); // the click's choice arrives as a posted message
    });
    EXPECT_TRUE(OpenHistoryChooser(Request(folder), result));
    // The favourite's state "ny" is carried into the result.
    EXPECT_EQ(result, folder + QStringLiteral("pb5.qvh;ny"));
    // Closing told the updater, which fetches favourites first.
    EXPECT_EQ(tConfig(UpdaterSettingsPath(folder))
                  .ReadText(QStringLiteral("qvhhttp"), QStringLiteral("favorites"), QString()),
              QStringLiteral("ny06,pb5"));

    // The next opening brings the buttons back, renamed caption included.
    SetChooserRunner([&](TQvhOpenForm &form) {
        EXPECT_EQ(Captions(form), (QStringList{QStringLiteral("NY53"), QStringLiteral("MY LOTTO")}));
        // Removing the first favourite leaves only "pb5" in the updater's settings on closing.
        form.Favorites()->RemoveFavorite(0);
        EXPECT_EQ(Captions(form), QStringList{QStringLiteral("MY LOTTO")});
    });
    // Only the settings written on closing are checked here, not the return value.
    OpenHistoryChooser(Request(folder), result);
    EXPECT_EQ(tConfig(UpdaterSettingsPath(folder))
                  .ReadText(QStringLiteral("qvhhttp"), QStringLiteral("favorites"), QString()),
              QStringLiteral("pb5"));
}

TEST_F(Chooser, DeletingAFavouritesFileTrashesItAndRemovesTheButton)
{
    QString result;
    SetChooserRunner([&](TQvhOpenForm &form) {
        Find(form, QStringLiteral("oh5"));
        form.AddToFavorites();
        Find(form, QStringLiteral("oh6"));
        form.AddToFavorites();
        ASSERT_EQ(Captions(form).size(), 2);
        const int before = form.Catalogue()->Count();

        Find(form, QStringLiteral("oh5"));
        // The answer No is checked first and must keep the file. The Yes answer then raises the
        // second recorded box.
        answer = QMessageBox::No;
        form.DeleteFileAction()->trigger();
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("oh05.qvh")));

        answer = QMessageBox::Yes;
        form.DeleteFileAction()->trigger();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Confirm deletion of file oh05")));
        EXPECT_TRUE(boxes[1].contains(QStringLiteral("Favorites are removed when the file is deleted.")));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("oh05.qvh")));
        EXPECT_EQ(QDir(root + QStringLiteral("home/Trash/files")).entryList(QDir::Files),
                  QStringList{QStringLiteral("oh05.qvh")});
        EXPECT_EQ(Captions(form).size(), 1);
        EXPECT_EQ(form.Catalogue()->Count(), before - 1);
        EXPECT_EQ(form.Catalogue()->FindPrimary(QStringLiteral("oh05")), -1);
    });
    OpenHistoryChooser(Request(folder), result);
}

TEST_F(Chooser, ChangingTheFolderAndBack)
{
    const QString other = root + QStringLiteral("other/");
    QDir().mkpath(other);
    // A second folder holding only the "can" games.
    for (const tSyntheticGame &game : ManyHistoryGames())
        if (game.BaseName.startsWith(QStringLiteral("can"))) {
            QFile f(other + game.BaseName + QStringLiteral(".qvh"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(SyntheticHistory(game));
        }
    const QString empty = root + QStringLiteral("empty/");
    QDir().mkpath(empty);

    QString result;
    SetChooserRunner([&](TQvhOpenForm &form) {
        const int many = form.Catalogue()->Count();
        // A folder with no history is refused, and the chooser keeps its folder.
        nextFolder = empty; // holds no history: refused
        form.ChangeFolder();
        EXPECT_EQ(form.Folder(), folder);

        // The browser returns the path without its trailing slash, and Folder() gives it back with
        // one. browsed.value(1) is the second browse, which starts from the current folder.
        nextFolder = other.chopped(1);
        form.ChangeFolder();
        EXPECT_EQ(browsed.value(1), QStringLiteral("Change History File folder|") + folder);
        EXPECT_EQ(form.Folder(), other);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Select History File - ") + other.chopped(1));
        EXPECT_EQ(form.Catalogue()->Count(), 10);
        // The new folder is saved under "qvhpath" in the ini file beside the updater, in the
        // original folder.
        EXPECT_EQ(tConfig(folder + QStringLiteral("dereriv.ini"))
                      .ReadText(QStringLiteral("qvhhttp"), QStringLiteral("qvhpath"), QString()),
                  other);

        nextFolder = folder;
        // Returning to the first folder restores the full catalogue, and a normal choice still
        // works afterwards.
        form.ChangeFolder();
        EXPECT_EQ(form.Catalogue()->Count(), many);
        Find(form, QStringLiteral("ny6"));
        form.Choose();
    });
    EXPECT_TRUE(OpenHistoryChooser(Request(folder + QStringLiteral("ny06.qvh"), QStringLiteral("ny")), result));
    EXPECT_EQ(result, folder + QStringLiteral("ny06;ny"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Chooser, AnEmptyFolderStartsTheUpdaterAtOnceAndCtrlURunsItAgain)
{
    const QString fresh = root + QStringLiteral("fresh/");
    QDir().mkpath(fresh);
    // A fresh folder with only an empty updater file. The updater writes "oh05" and "pb5" when
    // started.
    QFile exe(fresh + QStringLiteral("dereriv"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    updaterWrites = true;

    QString result;
    SetChooserRunner([&](TQvhOpenForm &form) {
        // The updater has already run once before the runner is called, because the folder held no
        // history.
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(form.Catalogue()->FindPrimary(QStringLiteral("oh05")) > 0, true);
        Find(form, QStringLiteral("oh5"));
        form.AddToFavorites();

        // The updater hears of the favourites before it runs; the tree shows what it wrote.
        QFile::remove(fresh + QStringLiteral("pb5.qvh"));
        form.RunUpdaterAction()->trigger();
        ASSERT_EQ(started.size(), 2);
        // Favourites are saved before the updater starts, so the second start already sees "oh05".
        EXPECT_EQ(favoritesAtStart.value(1), QStringLiteral("oh05"));
        EXPECT_GT(form.Catalogue()->FindPrimary(QStringLiteral("pb5")), 0);
        EXPECT_EQ(form.RunUpdaterAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    });
    tChooserRequest request = Request(fresh);
    request.UpdaterPath = fresh + QStringLiteral("dereriv");
    OpenHistoryChooser(request, result);
    // The first start runs the fresh folder's updater with that folder as its argument.
    EXPECT_EQ(started.value(0), fresh + QStringLiteral("dereriv ") + fresh);
}

// ---------------------------------------------------------------------------------------------

class ChooserFromMainWindow : public Chooser
{
protected:
    // Points the main window's program paths, search roots and settings folder into the test
    // folder. The settings file names the history folder under "qvhpath", with CRLF line ends.
    void SetUp() override
    {
        Chooser::SetUp();
        SetSearchRootsOverride({root + QStringLiteral("home/")});
        SetSettingsFolderOverride(root + QStringLiteral("settings"));
        SetProgramFilePathOverride(root + QStringLiteral("bin/dodoruvo"));
        SetProgramCommandLineOverride(QString());
        QDir().mkpath(root + QStringLiteral("settings"));
        QFile ini(root + QStringLiteral("settings/dodoruvo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[mirakvrx]\r\nqvhpath=" + folder + "\r\n").toUtf8());
    }
    void TearDown() override
    {
        // Clears the overrides before the base TearDown restores the runners.
        ClearProgramOverrides();
        SetSearchRootsOverride({});
        Chooser::TearDown();
    }
};

TEST_F(ChooserFromMainWindow, TheHistoryBoxOpensTheChooserAndShowsTheChoice)
{
    TKvrMainForm form;
    ASSERT_FALSE(form.CreationFailed());
    form.SetUpdaterEnvironment(environment);
    // No history is open at start.
    EXPECT_EQ(form.HistoryBox()->text(), QStringLiteral("No Lotto Selected"));

    QStringList opened;
    SetChooserRunner([&](TQvhOpenForm &chooser) {
        opened << chooser.windowTitle();
        Find(chooser, QStringLiteral("tx3"));
        chooser.Choose();
    });
    // A click on the box.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form.HistoryBox(), &click);
    ASSERT_EQ(opened.size(), 1);
    // The choice is shown in the box, and the main window takes on the game's pick size and state.
    EXPECT_EQ(form.HistoryBox()->text(), QStringLiteral("TX Pick 3"));
    EXPECT_EQ(form.CurrentPick(), 3);
    EXPECT_EQ(form.Config()->LastState(), QStringLiteral("tx"));

    // The image button: a game under another state, with another pick size.
    SetChooserRunner([&](TQvhOpenForm &chooser) {
        // It opens on the history remembered for the pick size shown.
        EXPECT_EQ(Focused(chooser), QStringLiteral("tx/tx03"));
        Find(chooser, QStringLiteral("nymm"));
        chooser.Choose();
    });
    // The image button opens the chooser on the history remembered for the pick size shown. After
    // "nymm" is chosen, the pick size becomes 5 and the state "ny".
    form.SelectHistoryButton()->click();
    EXPECT_EQ(form.HistoryBox()->text(), QStringLiteral("Mega Millions"));
    EXPECT_EQ(form.CurrentPick(), 5);
    EXPECT_EQ(form.Config()->LastState(), QStringLiteral("ny"));

    // The menus: "NO Lotto".
    EXPECT_TRUE(form.HistoryMenu()->actions().contains(form.SelectHistoryAction()));
    SetChooserRunner([&](TQvhOpenForm &chooser) {
        // Clearing the current index leaves nothing focused, so Choose sets no history.
        chooser.Tree()->setCurrentIndex(QModelIndex());
        chooser.Choose();
    });
    form.SelectHistoryAction()->trigger();
    EXPECT_EQ(form.HistoryBox()->text(), QStringLiteral("No Lotto Selected"));
    EXPECT_TRUE(boxes.isEmpty());
}
