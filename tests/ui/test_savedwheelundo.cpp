// Undo of a deleted saved wheel: it comes back whole (numbers, description, saved time), the
// last deleted first, and nothing in the store is lost by Undo.
#include "core/filteredwheel.h"
#include "core/savedwheels.h"
#include "support/wheel_fixtures.h"
#include "ui/savedwheellist.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test starts from the same store and list. The store is a file in a temporary folder holding
// three wheels: "first" and "third" of pick 6, and "seven" of pick 7. The list is opened on that
// store and shows pick 6.
class SavedWheelUndo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<tSavedWheels>(dir.filePath(QStringLiteral("undo.sw")));
        ASSERT_TRUE(store->IsOpen());
        // Each call to the clock returns a value 1.0 higher than the last, so every saved wheel
        // gets its own saved time. This lets the test tell a restored time from a freshly stamped
        // one.
        store->SetClock([this] { return day += 1.0; });
        Add(SequentialWheel(6, 10, 0, 49), QStringLiteral("first"));
        Add(SequentialWheel(7, 9, 1, 39), QStringLiteral("seven"));
        Add(SequentialWheel(6, 8, 0, 49, 11), QStringLiteral("third"));
        // The list is built only after the three wheels are in the store. SelectPick(6) then shows
        // just the two pick-6 wheels.
        list = std::make_unique<TSavedWheelList>(nullptr);
        list->Model()->SetStore(store.get());
        list->SelectPick(6);
    }

    void Add(const tWheelDef &def, const QString &reference)
    {
        tFilteredWheel wheel(def);
        wheel.SetReference(reference);
        ASSERT_TRUE(store->Add(wheel));
    }

    // The store entry holding the reference, or -1.
    int32_t EntryOf(const QString &reference) const
    {
        // Entry numbers move when wheels are deleted or brought back. For that reason the tests
        // look an entry up by its reference each time instead of keeping an index.
        for (int32_t i = 0; i < store->Count(); ++i)
            if (store->EntryReference(i) == reference)
                return i;
        return -1;
    }

    void SelectEntry(int32_t entry)
    {
        // This maps a store entry to the row that shows it. If the entry is not shown, for example
        // because it has another pick size or is -1, no row is selected.
        for (int row = 0; row < list->Model()->ShownCount(); ++row)
            if (list->Model()->EntryOfRow(row) == entry)
                list->Grid()->selectRow(row);
    }

    // The folder is declared before the store, so it is destroyed after it. The store file is
    // therefore never removed while the store is still open.
    QTemporaryDir dir;
    double day = 46023.25;
    std::unique_ptr<tSavedWheels> store;
    std::unique_ptr<TSavedWheelList> list;
};

TEST_F(SavedWheelUndo, DeletedWheelsComeBackLastFirstWithTheirTimeAndDescription)
{
    QAction *undo = list->acUndoDelete;
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(undo->shortcutContext(), Qt::WidgetWithChildrenShortcut) << "Ctrl+Z of the tab only";
    EXPECT_TRUE(list->actions().contains(undo));
    EXPECT_TRUE(list->PopupMenu()->actions().contains(undo));
    // Before anything is deleted, the action is disabled and UndoDelete() reports that nothing
    // happened.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(list->UndoDelete()) << "nothing to undo";
    EXPECT_EQ(store->Count(), 3);

    // The saved times are read before the deletes, so the restored entries can be compared with
    // their original times.
    const double firstTime = store->EntrySavedTime(EntryOf(QStringLiteral("first")));
    const double thirdTime = store->EntrySavedTime(EntryOf(QStringLiteral("third")));
    // "first" is deleted before "third". Undo must therefore bring back "third" first.
    SelectEntry(EntryOf(QStringLiteral("first")));
    list->Delete();
    SelectEntry(EntryOf(QStringLiteral("third")));
    list->Delete();
    EXPECT_EQ(store->Count(), 1);
    EXPECT_EQ(store->EntryReference(0), QStringLiteral("seven"));
    EXPECT_EQ(list->DeletedCount(), 2);
    EXPECT_TRUE(undo->isEnabled());
    // The action text carries the number of deletes that can be undone, here two.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Delete (2)"));

    // Triggering the action undoes one delete, the same work as calling UndoDelete().
    undo->trigger();
    EXPECT_EQ(store->Count(), 2);
    const int32_t third = EntryOf(QStringLiteral("third"));
    ASSERT_GE(third, 0) << "the last deleted comes back first";
    EXPECT_EQ(EntryOf(QStringLiteral("first")), -1);
    EXPECT_EQ(store->EntrySavedTime(third), thirdTime);
    tFilteredWheel loaded(store->EntryDef(third));
    ASSERT_TRUE(store->Load(loaded, third));
    const tWheelDef expected = SequentialWheel(6, 8, 0, 49, 11);
    EXPECT_TRUE(std::equal(expected.Numbers.begin(), expected.Numbers.begin() + 9, loaded.Def().Numbers.begin()));
    // 28 is the number of ways to pick 6 from 8 numbers, C(8,6) = 28. Matching it shows the
    // restored definition still yields the full wheel.
    EXPECT_EQ(loaded.CombinationCount(), 28);
    EXPECT_EQ(list->Model()->EntryOfRow(list->Grid()->currentIndex().row()), third) << "its row is selected";

    // The second undo empties the stack. The action goes back to disabled and loses its count, and
    // a further undo leaves the store at three entries.
    EXPECT_TRUE(list->UndoDelete());
    const int32_t first = EntryOf(QStringLiteral("first"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(store->EntrySavedTime(first), firstTime);
    EXPECT_EQ(store->Count(), 3);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Delete"));
    EXPECT_FALSE(list->UndoDelete());
    EXPECT_EQ(store->Count(), 3) << "an Undo with nothing left changes nothing";

    // The wheels brought back are in the store file: a fresh reader finds all three.
    store.reset();
    // The list is detached from the closed store. Then a separate reader opens the same file,
    // which proves the restored wheels were written to disk.
    list->Model()->SetStore(nullptr);
    tSavedWheels reopened(dir.filePath(QStringLiteral("undo.sw")));
    ASSERT_TRUE(reopened.IsOpen());
    EXPECT_EQ(reopened.Count(), 3);
}

TEST_F(SavedWheelUndo, AWheelOfAnotherPickSizeComesBackIntoView)
{
    // "seven" is deleted while pick 7 is shown, and the view is then moved to pick 6. Undo
    // switches the view back to pick 7 so the restored wheel can be seen. It is then the only
    // pick-7 wheel shown.
    list->SelectPick(7);
    SelectEntry(EntryOf(QStringLiteral("seven")));
    list->Delete();
    list->SelectPick(6);
    ASSERT_TRUE(list->UndoDelete());
    EXPECT_EQ(list->SelectedPick(), 7);
    EXPECT_EQ(list->Model()->ShownCount(), 1);
}

TEST_F(SavedWheelUndo, TheTabSaysWhenWheelsOfOtherPickSizesAreHidden)
{
    // The list is shown because Qt reports isVisible() as false for any widget whose window has
    // never been shown.
    list->show();
    struct tCase {
        int pick;
        const char *text;
    };
    // Pick 6 hides "seven", pick 7 hides the two pick-6 wheels, and pick 9 hides all three. The
    // wording follows the count: one wheel is "is hidden … it", more are "are hidden … them". With
    // every pick size shown, nothing is hidden and the text is empty.
    const tCase cases[] = {
        {6, "1 saved wheel of another pick size is hidden (All shows it)."},
        {7, "2 saved wheels of other pick sizes are hidden (All shows them)."},
        {tSavedWheelListModel::kAllPicks, ""},
        {9, "3 saved wheels of other pick sizes are hidden (All shows them)."},
    };
    for (const tCase &c : cases) {
        list->SelectPick(c.pick);
        EXPECT_EQ(list->lbHidden->text(), QString::fromLatin1(c.text)) << c.pick;
        // The label is visible exactly when the expected text has at least one character.
        EXPECT_EQ(list->lbHidden->isVisible(), *c.text != 0) << c.pick;
    }
}

} // namespace
