// The saved wheels tab: rows read from the store's index, newest first and filtered by pick size;
// the commands on a row; the binary wheel file written and viewed again; the text export with its
// file, its rules and the desktop's opening of it.
#include "ui/savedwheellist.h"
#include "core/savedwheels.h"
#include "base/safefile.h"
#include "ui/davutils_ui.h"
#include "ui/exportform.h"
#include "ui/mainform.h"
#include "platform/shellopen.h"
#include "support/fixtures.h"
#include "support/wheel_fixtures.h"

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTime>
#include <QItemSelectionModel>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sets up a temporary home folder and a store holding three wheels, then a list bound to that
// store showing pick 6.
class SavedWheelList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        store = std::make_unique<tSavedWheels>(dir.filePath(QStringLiteral("test.sw")));
        ASSERT_TRUE(store->IsOpen());
        // The clock adds one day before returning, so successive saves are a day apart. The first
        // call gives 46024.25, and later entries are newer, so newest first is the reverse of
        // entry order.
        double day = 46023.25; // 01/02/26 06:00 am
        store->SetClock([&day] { return day += 1.0; });
        // Pick 6, pick 7, pick 6: entries 0, 1, 2.
        AddWheel(SequentialWheel(6, 10, 0, 49), QStringLiteral("{fl6} first"));
        AddWheel(SequentialWheel(7, 9, 1, 39), QStringLiteral("seven"));
        AddWheel(SequentialWheel(6, 8, 0, 49, 11), QStringLiteral("third"));
        // The model is given the store before SelectPick so the pick filter applies to the store's
        // rows.
        list = std::make_unique<TSavedWheelList>(nullptr);
        list->Model()->SetStore(store.get());
        list->SelectPick(6);
        // Tests that fill in env callbacks call SetEnvironment again before using them.
        list->SetEnvironment(env);
    }

    void TearDown() override
    {
        // The list goes before the store it refers to, and the shell handler is cleared so no
        // test's lambda outlives it.
        list.reset();
        platform::SetShellOpenHandler({});
    }

    void AddWheel(const tWheelDef &def, const QString &reference)
    {
        tFilteredWheel wheel(def);
        wheel.SetReference(reference);
        // A failed ASSERT here only leaves this helper; the failure is still recorded for the
        // test.
        ASSERT_TRUE(store->Add(wheel));
    }

    void SelectRow(int row) { list->Grid()->selectRow(row); }

    // The export runs on a worker: events are handled until it has ended (the player is told
    // in the same step).
    void ExportAndWait()
    {
        list->ExportText();
        QElapsedTimer clock;
        clock.start();
        // Events are handled in 20 ms slices until the export ends or 60 seconds pass, so a hung
        // export fails the check below instead of blocking.
        while (list->Exporting() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(list->Exporting());
    }

    QTemporaryDir dir;
    std::unique_ptr<tSavedWheels> store;
    std::unique_ptr<TSavedWheelList> list;
    tSavedWheelEnvironment env;
};

} // namespace

// Pick 6 lists entries 2 and 0, pick 7 lists entry 1, pick 11 lists all three newest first, and
// pick 3 lists none. The grid always reports 19 rows: rows past the shown ones give entry -1 and
// empty text, while RowCount counts only shown rows plus the heading.
TEST_F(SavedWheelList, RowsComeFromTheIndexNewestFirstFilteredByPick)
{
    tSavedWheelListModel &model = *list->Model();
    struct Case {
        int pick;
        std::vector<int32_t> entries;
    };
    for (const Case &c : {Case{6, {2, 0}}, Case{7, {1}}, Case{11, {2, 1, 0}}, Case{3, {}}}) {
        SCOPED_TRACE(c.pick);
        list->SelectPick(c.pick);
        ASSERT_EQ(model.ShownCount(), int(c.entries.size()));
        for (int row = 0; row < int(c.entries.size()); ++row)
            EXPECT_EQ(model.EntryOfRow(row), c.entries[size_t(row)]);
        EXPECT_EQ(model.rowCount(), 19) << "a grid of 20 rows with its heading";
        EXPECT_EQ(model.EntryOfRow(int(c.entries.size())), -1);
        EXPECT_EQ(model.CellText(int(c.entries.size()), 6), QString());
        EXPECT_EQ(model.RowCount(), int(c.entries.size()) + 1) << "the printed list has no empty rows";
    }

    list->SelectPick(11);
    // The one date style (four-digit year), then the locale's short time.
    EXPECT_EQ(tSavedWheelListModel::SavedTimeText(46023.25),
              QStringLiteral("1/1/2026 ") + QLocale().toString(QTime(6, 0), QLocale::ShortFormat));
    EXPECT_EQ(tSavedWheelListModel::SavedTimeText(46023.75),
              QStringLiteral("1/1/2026 ") + QLocale().toString(QTime(18, 0), QLocale::ShortFormat));
    // Row 1 of the All list is entry 1, the pick-7 wheel saved with reference "seven"; these are
    // its eight column texts.
    const QStringList row1{tSavedWheelListModel::SavedTimeText(store->EntrySavedTime(1)),
                           QStringLiteral("7"),
                           QStringLiteral("9"),
                           QStringLiteral("1"),
                           QStringLiteral("39"),
                           QStringLiteral("N"),
                           QStringLiteral("seven"),
                           QStringLiteral("28")};
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(model.data(model.index(1, col), Qt::DisplayRole).toString(), row1[col]) << "column " << col;
    // Cell counts the heading as row 0, so in the All list entry 0, the oldest, sits at row 3.
    EXPECT_EQ(model.Cell(6, 0), QStringLiteral("Description"));
    EXPECT_EQ(model.Cell(6, 3), QStringLiteral("{fl6} first"));
    EXPECT_EQ(model.data(model.index(0, 6), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(model.data(model.index(0, 7), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // Only filled rows carry the double-click tooltip; row 5 is past the three shown.
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::ToolTipRole).toString().startsWith(QStringLiteral("Double-Click")));
    EXPECT_TRUE(model.data(model.index(5, 0), Qt::ToolTipRole).isNull());
}

TEST_F(SavedWheelList, CommandsActOnTheSelectedWheelAndNothingOnAnEmptyRow)
{
    int views = 0;
    int32_t viewedId = -1;
    QString viewedReference;
    env.View = [&](tFilteredWheel &wheel) {
        ++views;
        viewedId = wheel.SavedId();
        viewedReference = wheel.Reference();
        return 0;
    };
    // Under pick 6, row 0 is entry 2, so the caption names entry 2's saved time and the text
    // starts as its reference "third".
    env.AskText = [this](const QString &caption, const QString &prompt, QString &text) {
        EXPECT_EQ(caption,
                  QStringLiteral("Wheel saved on ") + tSavedWheelListModel::SavedTimeText(store->EntrySavedTime(2)));
        EXPECT_EQ(prompt, QStringLiteral("Enter new Description:"));
        EXPECT_EQ(text, QStringLiteral("third"));
        text = QStringLiteral("renamed");
        return true;
    };
    list->SetEnvironment(env);

    // An empty row: nothing opens, nothing is deleted.
    SelectRow(5);
    list->Open();
    list->Delete();
    EXPECT_EQ(views, 0);
    EXPECT_EQ(store->Count(), 3);

    // "All" listed: opening a pick-7 wheel switches the list (and the index) to pick 7.
    list->SelectPick(11);
    QList<int> picks;
    QObject::connect(list.get(), &TSavedWheelList::pickSelected, list.get(), [&picks](int pick) { picks << pick; });
    // Row 1 of the All list is the pick-7 wheel, so opening it emits pickSelected once with 7 and
    // moves the list to pick 7.
    SelectRow(1);
    list->Open();
    EXPECT_EQ(views, 1);
    EXPECT_EQ(viewedId, 2);
    EXPECT_EQ(viewedReference, QStringLiteral("seven"));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0], 7);
    EXPECT_EQ(list->SelectedPick(), 7);

    list->SelectPick(6);
    SelectRow(0);
    list->EditDescription();
    EXPECT_EQ(store->EntryReference(2), QStringLiteral("renamed"));

    // Delete acts at once, without a question (an unanswered box fails the test).
    SelectRow(0);
    // Row 0 is entry 2, so one pick-6 wheel, entry 0, stays shown.
    list->Delete();
    EXPECT_EQ(store->Count(), 2);
    EXPECT_EQ(list->Model()->ShownCount(), 1);
    EXPECT_EQ(list->Model()->CellText(0, 6), QStringLiteral("{fl6} first"));
}

TEST_F(SavedWheelList, BinaryWheelFileIsWrittenAndViewedAgainAsNotSaved)
{
    QString offered;
    const QString file = dir.filePath(QStringLiteral("mine.bsw"));
    env.SaveFile = [&](const QString &, const QString &suggested, const QString &filter) {
        offered = suggested;
        EXPECT_EQ(filter, QStringLiteral("Binary Saved Wheels (*.bsw)"));
        return file;
    };
    env.OpenFile = [&](const QString &, const QString &folder, const QString &) {
        EXPECT_EQ(folder, TSavedWheelList::BinaryFolder());
        return file;
    };
    tWheelDef viewed;
    int32_t viewedId = -1;
    env.View = [&](tFilteredWheel &wheel) {
        viewed = wheel.Def();
        viewedId = wheel.SavedId();
        return 0;
    };
    list->SetEnvironment(env);

    // Under pick 6, rows are entries 2 then 0, so row 1 is the oldest wheel.
    SelectRow(1); // entry 0
    list->ExportBinary();
    EXPECT_EQ(offered, TSavedWheelList::BinaryFolder() + QStringLiteral("6100-210.bsw"));
    ASSERT_TRUE(QFile::exists(file));
    list->ViewBinary();
    const tWheelDef expected = SequentialWheel(6, 10, 0, 49);
    EXPECT_EQ(viewed.Pick, 6);
    EXPECT_EQ(viewed.NumberCount, 10);
    EXPECT_EQ(viewed.PowerCount, 0);
    // The first 11 numbers of the written wheel must come back unchanged.
    EXPECT_TRUE(std::equal(expected.Numbers.begin(), expected.Numbers.begin() + 11, viewed.Numbers.begin()));
    // A wheel read from a file reports saved id 0, unlike the ids of stored entries.
    EXPECT_EQ(viewedId, 0);
}

TEST_F(SavedWheelList, AFileThatIsNoWheelGetsAMessageNamingIt)
{
    const QString file = dir.filePath(QStringLiteral("letter.bsw"));
    ASSERT_TRUE(WriteWholeFile(file, QByteArray("Dear player, this is not a wheel.")));
    env.OpenFile = [&](const QString &, const QString &, const QString &) { return file; };
    int views = 0;
    env.View = [&](tFilteredWheel &) { return ++views, 0; };
    list->SetEnvironment(env);
    QStringList boxes;
    // The fixture installs no message box runner, so this test sets one and restores the old one
    // itself.
    const MessageBoxRunner previous = SetMessageBoxRunner([&](QMessageBox &box) {
        boxes << box.text();
        return int(QMessageBox::Ok);
    });
    list->ViewBinary();
    SetMessageBoxRunner(previous);
    EXPECT_EQ(views, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(file)) << boxes[0].toStdString();
}

TEST_F(SavedWheelList, TextExportWritesTheChosenFileAndOpensIt)
{
    QString suggested;
    QStringList opened;
    platform::SetShellOpenHandler([&](const QString &target, platform::ShellVerb) {
        opened << target;
        return true;
    });
    // EditRules first gets the default rules, then turns on page headings and line numbers.
    env.EditRules = [](tExportRules &rules) {
        EXPECT_EQ(rules, tExportRules{}) << "the defaults without stored rules";
        rules.Set(tExportRules::PageHeadings, true);
        rules.Set(tExportRules::LineNumbers, true);
        return true;
    };
    env.SaveFile = [&](const QString &, const QString &s, const QString &filter) {
        suggested = s;
        EXPECT_EQ(filter, QStringLiteral("Text Files (*.txt)"));
        // The chosen name has no extension, so the file written is "my wheel.txt".
        return dir.filePath(QStringLiteral("my wheel")); // no extension: ".txt" is added
    };
    list->SetEnvironment(env);
    SelectRow(1); // entry 0: pick 6 of 10
    ExportAndWait();

    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/66010 in 210 Comb"))) << suggested.toStdString();
    const QString path = dir.filePath(QStringLiteral("my wheel.txt"));
    const QList<QByteArray> lines = FileBytes(path).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Wheel: 66010 in 210 Comb"));
    EXPECT_TRUE(lines[1].startsWith("Re: {fl6} first"));
    // With line numbers on, each combination line starts with its number; the line ends in LF
    // only.
    EXPECT_EQ(lines[2], "  1: 01,02,03,04,05,06"); // LF unless CRLF is chosen
    EXPECT_EQ(opened, QStringList{path});

    // CRLF chosen, and no text editor opens the file: the player is told, the file stays.
    platform::SetShellOpenHandler([&](const QString &target, platform::ShellVerb) {
        opened << target;
        return false;
    });
    env.EditRules = [](tExportRules &rules) {
        rules.Set(tExportRules::Crlf, true);
        return true;
    };
    list->SetEnvironment(env);
    QStringList boxes;
    const MessageBoxRunner previous = SetMessageBoxRunner([&](QMessageBox &box) {
        boxes << box.text();
        return int(QMessageBox::Ok);
    });
    SelectRow(1);
    ExportAndWait();
    SetMessageBoxRunner(previous);
    // The first line is now the bare combination ending in CR: CRLF was applied, and headings and
    // line numbers from the earlier rules do not appear.
    EXPECT_EQ(FileBytes(path).split('\n')[0], "01,02,03,04,05,06\r");
    // Each of the two exports tried to open the file once.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("No text editor opened ") + QDir::toNativeSeparators(path)))
        << boxes[0].toStdString();

    // A cancelled rules dialog writes nothing.
    QFile::remove(path);
    opened.clear();
    env.EditRules = [](tExportRules &) { return false; };
    list->SetEnvironment(env);
    // No waiting follows, because a cancelled rules dialog leaves nothing running and nothing
    // written or opened.
    list->ExportText();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(opened.isEmpty());
}

// acWinCheck stays null until SetWinCheck wires it. The menu then has ten entries, with the empty
// caption being the separator.
TEST_F(SavedWheelList, WinCheckJoinsOnlyWhenWired)
{
    EXPECT_EQ(list->acWinCheck, nullptr);
    QStringList captions;
    for (QAction *a : list->PopupMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Edit Description"), QStringLiteral("Open"), QStringLiteral("Delete"),
                           QStringLiteral("Export"), QStringLiteral("Export Binary Saved Wheel"),
                           QStringLiteral("View Saved Binary Wheel"), QStringLiteral("Odds"),
                           QStringLiteral("Undo Delete"), QString(), QStringLiteral("Print List of Saved Wheels")}));
    int32_t checked = -1;
    list->SetWinCheck([&](tFilteredWheel &wheel) { checked = wheel.SavedId(); });
    ASSERT_NE(list->acWinCheck, nullptr);
    // The win check entry is inserted at index 3, after Delete.
    EXPECT_EQ(list->PopupMenu()->actions().indexOf(list->acWinCheck), 3);
    SelectRow(0);
    list->acWinCheck->trigger();
    // Row 0 under pick 6 is entry 2, which the callback receives with saved id 3.
    EXPECT_EQ(checked, 3);
}

// The export dialog shows and gives back every rule, the line end included; Default is LF.
TEST(ExportForm, ShowsAndGivesBackTheRulesWithTheLineEnd)
{
    // The rules come from their stored text form, which here has CRLF set.
    tExportRules rules = ExportRulesFromText(QStringLiteral("[PageHeadings,Sums,CRLF],Tab,90,2,40"));
    TExportForm form(rules);
    EXPECT_EQ(form.cbNotepad->text(), QStringLiteral("Show the exported text in the text editor"));
    EXPECT_TRUE(form.rbCrlf->isChecked());
    EXPECT_EQ(form.Rules(), rules);
    form.rbLf->setChecked(true);
    rules.Set(tExportRules::Crlf, false);
    EXPECT_EQ(form.Rules(), rules);
    // Default puts back tExportRules{}, which ends lines with LF.
    form.btnDefault->click();
    EXPECT_TRUE(form.rbLf->isChecked());
    EXPECT_EQ(form.Rules(), tExportRules{});
}
