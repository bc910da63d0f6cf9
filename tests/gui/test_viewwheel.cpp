// The viewer window's wiring: what it shows, scrolling by keys, wheel and bar, painting of rows
// and fillers, Save into a store (reference, caption, refusals, out of space), Print and Modify.
#include "ui/davutils_ui.h"
#include "ui/viewwheel.h"

#include "base/davutils.h"
#include "core/savedwheels.h"
#include "history/historywriter.h"
#include "output/printengine.h"
#include "ui/savewheeldialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/wheel_fixtures.h"
#include <memory>
#include <vector>

namespace {

// Every wheel here comes from SequentialWheel with the last argument fixed at 99.
tWheelDef Def(int pick, int n, int power = 0)
{
    return SequentialWheel(pick, n, power, 99);
}

// One message box as the runner saw it, so tests can check title, text and icon after the fact.
struct Message {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

class ViewWheelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        // The runtime folder points into the temporary directory as well.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        // Records every box and answers Ok; the earlier runner is kept for TearDown.
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            messages.push_back({box.windowTitle(), box.text(), box.icon()});
            return int(QMessageBox::Ok);
        });
        // The store is created on first request only, in the temporary directory; tests check it
        // through the same pointer.
        context.ensureStore = [this] {
            if (!store)
                store = std::make_unique<tSavedWheels>(dir.filePath(QStringLiteral("settings.sw")));
            return store.get();
        };
        // Records the reference the viewer offers; when answerSave is true it appends "evening",
        // so "{OHIO} " is saved as "{OHIO} evening".
        context.askDescription = [this](tFilteredWheel &wheel, QWidget *) {
            asked.push_back(wheel.Reference());
            if (!answerSave)
                return false;
            wheel.SetReference(wheel.Reference() + QStringLiteral("evening"));
            return true;
        };
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    // Resized before showing and events processed after, so row counts and sizes are read from the
    // settled layout.
    std::unique_ptr<TViewPrint> Open(tFilteredWheel &wheel, QSize size = QSize(600, 500))
    {
        auto window = std::make_unique<TViewPrint>(wheel, context);
        window->resize(size);
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Sends only the press; the viewer's key handling is expected to act on it alone.
    static void Key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &press);
    }
    // Sent at the widget's centre with a vertical angle delta; 120 is one notch, positive scrolls
    // up and negative down.
    static void Wheel(QWidget *w, int delta, Qt::KeyboardModifiers mods)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }

    QTemporaryDir dir;
    MessageBoxRunner previous;
    std::vector<Message> messages;
    std::vector<QString> asked;
    bool answerSave = true;
    std::unique_ptr<tSavedWheels> store;
    // Declared last; its callbacks capture this and use the fields above.
    tViewerContext context;
};

TEST_F(ViewWheelTest, ShowsCaptionHeaderButtonsAndBar)
{
    tFilteredWheel wheel(Def(6, 34));
    auto w = Open(wheel);
    EXPECT_EQ(w->windowTitle(), wheel.Description());
    EXPECT_EQ(w->lbTitle->text(), QStringLiteral("Your 34 numbers:"));
    // One line break means the 34 numbers are laid out on two lines, the last ending with 34.
    EXPECT_EQ(w->lbYourNumbers->text().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(w->lbYourNumbers->text().endsWith(QStringLiteral("\n34")));
    // Two number lines make the header taller than one.
    tFilteredWheel small(Def(6, 10));
    auto w2 = Open(small);
    // The 34-number header has two number lines and the 10-number one fits one line, so the first
    // must be taller.
    EXPECT_GT(w->pnHeader->height(), w2->pnHeader->height());

    struct Button {
        QPushButton *button;
        const char *text;
        const char *hint;
    };
    for (const Button &b :
         {Button{w->btnSave, "Save", "Save this wheel"}, Button{w->btnPrint, "Print", "Print this wheel."},
          Button{w->btnModify, "Modify", "Change the numbers used in this wheel."},
          Button{w->btnClose, "Close", "Close (discard) this wheel and return to main form."}}) {
        EXPECT_TRUE(b.button->isVisible()) << b.text;
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.text));
        EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint));
    }
    // The filter button exists but is hidden and disabled in this window.
    EXPECT_FALSE(w->btnFilter->isVisible());
    EXPECT_FALSE(w->btnFilter->isEnabled());

    const int rows = w->pbComb->RowsThatFit();
    ASSERT_GT(rows, 5);
    EXPECT_EQ(w->Model().Scroll().VisibleRows(), rows);
    // The bar's maximum equals the combination count itself, C(34, 6), not that count less the
    // visible rows.
    EXPECT_EQ(w->sb1->maximum(), 1344904); // C(34, 6)
    EXPECT_TRUE(w->sb1->isEnabled());
    // Integer arithmetic: a text height of 12 gives a row height of 14.
    EXPECT_EQ(w->pbComb->RowHeight(), w->pbComb->TextHeight() * 7 / 6);
}

TEST_F(ViewWheelTest, KeysWheelAndBarScrollByTheRules)
{
    tFilteredWheel wheel(Def(6, 99));
    auto w = Open(wheel);
    const int L = w->Model().Scroll().VisibleRows();
    tWheelScroll &s = w->Model().Scroll();

    // PageDown moves L-1 rows, keeping one row of the old page in view; the bar follows the
    // position.
    Key(w.get(), Qt::Key_PageDown);
    EXPECT_EQ(s.Position(), L - 1);
    EXPECT_EQ(w->sb1->value(), L - 1);
    Key(w.get(), Qt::Key_Down);
    EXPECT_EQ(s.Position(), L);
    // A wheel notch with Shift moves one row, from L back to L-1.
    Wheel(w->pbComb, 120, Qt::ShiftModifier);
    EXPECT_EQ(s.Position(), L - 1);
    // A plain notch moves a page of L-1 rows: L-1 plus L-1 gives 2L-2.
    Wheel(w->pbComb, -120, Qt::NoModifier);
    EXPECT_EQ(s.Position(), 2 * L - 2);
    Wheel(w->sb1, 120, Qt::NoModifier); // the bar's wheel follows the same rules
    EXPECT_EQ(s.Position(), L - 1);

    // C(99, 6) is 1120529256, so the bar goes to the last combination; First()+L equal to it shows
    // the final L rows fill the view.
    w->sb1->setValue(1120529256);
    EXPECT_EQ(s.Position(), 1120529256);
    EXPECT_EQ(s.First() + L, 1120529256);
    w->sb1->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(s.Position(), 1120529256 - (L - 1));

    // Escape hides the window with next state 0, where Modify gives 1.
    Key(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->NextState(), 0);
}

TEST_F(ViewWheelTest, PaintsRowColoursAndFillersBelowAShortList)
{
    tFilteredWheel wheel(Def(3, 4)); // 4 lines
    auto w = Open(wheel);
    // Four lines fit in the view, so the bar has nothing to scroll.
    EXPECT_FALSE(w->sb1->isEnabled());
    const QImage image = w->pbComb->grab().toImage();
    // Sampled near the right edge, where row text is unlikely to cover the background.
    const int x = w->pbComb->width() - 5;
    const int band = w->pbComb->BandHeight();
    const int rowH = w->pbComb->RowHeight();
    // Samples the middle of a row below the header band, so a row boundary line is not hit.
    auto at = [&](int row) { return image.pixelColor(x, band + row * rowH + rowH / 2); };
    EXPECT_EQ(at(0), QColor(Qt::white));
    // Rows alternate white and the even row colour, counting row 0 as white.
    EXPECT_EQ(at(1), w->pbComb->EvenRowColor());
    EXPECT_EQ(at(3), w->pbComb->EvenRowColor());
    // Rows 4 and 6 lie below the four lines and show the filler colour.
    EXPECT_EQ(at(4), w->pbComb->FillerColor());
    EXPECT_EQ(at(6), w->pbComb->FillerColor());
}

TEST_F(ViewWheelTest, SaveTakesTheHistoryNameAndRefusesASecondSave)
{
    tHistoryGame game;
    game.Name = QStringLiteral("Ohio Evening");
    game.PickSize = 6;
    game.DrawSize = 6;
    game.Eras.push_back({QDate(2020, 1, 1), 49, 0});
    std::vector<tHistoryDrawing> drawings{{QDate(2020, 1, 4), 0, {1, 2, 3, 4, 5, 6}}};
    const QString path = dir.filePath(QStringLiteral("Ohio.Pick6.qvh"));
    // A one-drawing history written to disk and opened, so the viewer has a loaded history to
    // derive the offered reference from.
    ASSERT_TRUE(tHistoryWriter::Write(path, game, drawings));
    tQvh history;
    ASSERT_TRUE(history.Open(path));
    context.history = &history;

    tFilteredWheel wheel(Def(6, 10));
    auto w = Open(wheel);
    EXPECT_TRUE(w->HistoryLoaded());
    w->btnSave->click();
    ASSERT_EQ(asked.size(), 1u);
    // With a history loaded the viewer offers a prefilled reference before asking.
    EXPECT_EQ(asked[0], QStringLiteral("{OHIO} "));
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(store->EntryReference(0), QStringLiteral("{OHIO} evening"));
    EXPECT_TRUE(wheel.IsSaved());
    // A saved wheel's caption gains " (saved)".
    EXPECT_EQ(w->windowTitle(), wheel.Description() + QStringLiteral(" (saved)"));
    EXPECT_TRUE(messages.empty());

    // A second Save shows a message and neither asks again nor adds to the store.
    w->btnSave->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("This wheel has already been saved."));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(store->Count(), 1);
}

TEST_F(ViewWheelTest, DeclinedOrNoRoomSavesNothing)
{
    tFilteredWheel wheel(Def(6, 10));
    auto w = Open(wheel);
    EXPECT_FALSE(w->HistoryLoaded());
    answerSave = false;
    w->Save();
    ASSERT_EQ(asked.size(), 1u);
    // Declining leaves the wheel unsaved and its caption unchanged.
    EXPECT_EQ(asked[0], QString()); // no history: no reference offered
    EXPECT_FALSE(wheel.IsSaved());
    EXPECT_EQ(w->windowTitle(), wheel.Description());

    answerSave = true;
    // A store without room refuses the save with a critical out-of-space box, shown through a
    // second viewer on the same wheel.
    context.hasRoom = [](const tSavedWheels &, const tFilteredWheel &) { return false; };
    auto w2 = Open(wheel);
    w2->Save();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Out of Disk Space"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("This wheel requires ")));
    EXPECT_FALSE(wheel.IsSaved());
    EXPECT_EQ(store->Count(), 0);
}

TEST(ViewWheelText, OutOfSpaceMessage)
{
    struct Case {
        int64_t bytes;
        const char *space;
    };
    // Bytes are shown in kb of 1024: 1000 gives 0.977 with three decimals, 10239 gives 9.999, and
    // from 10240 (10 kb) on whole numbers: 1000000 gives 976.6 shown as 977, and 5000000000 gives
    // 4882812.5 shown grouped as 4,882,813.
    for (const Case c : {Case{1000, "0.977 kb"}, Case{10239, "9.999 kb"}, Case{10240, "10 kb"}, Case{1000000, "977 kb"},
                         Case{5000000000LL, "4,882,813 kb"}}) {
        // The free space of 2048 * 1024 bytes is shown as 2,048 kb.
        const QString text = TViewPrint::OutOfSpaceText(c.bytes, QStringLiteral("/media/stick"), 2048 * 1024);
        EXPECT_TRUE(text.startsWith(QStringLiteral("This wheel requires %1 space on drive /media/stick but that drive "
                                                   "has only 2,048 kb freespace available.")
                                        .arg(QString::fromLatin1(c.space))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n\nIf drive /media/stick is a flash drive")));
    }
}

TEST_F(ViewWheelTest, PrintOffersSaveFirstThenPrintsTheChosenPages)
{
    tFilteredWheel wheel(Def(6, 12));
    const QString pdf = dir.filePath(QStringLiteral("wheel.pdf"));
    int shownPages = 0;
    // The fake dialog picks the PDF printer, writes to the temporary directory and asks for every
    // page offered.
    context.printDialog = [&](int pages, tPrintSettings &s, const QString &title, QWidget *) {
        shownPages = pages;
        EXPECT_EQ(title, QStringLiteral("KVRX Print Wheeled Combinations"));
        s.PrinterID = kPdfPrinterName;
        s.OutputFile = pdf;
        s.FromPage = 1;
        s.ToPage = pages;
        return true;
    };
    // Declining the save offer still lets printing go on.
    answerSave = false; // the player declines saving and still prints
    auto w = Open(wheel);
    w->btnPrint->click();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_GE(shownPages, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // The busy cursor set while printing must be gone afterwards.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A saved wheel prints without asking again.
    wheel.SetSavedId(1);
    // Closed before removal so the file can be deleted and its reappearance proves a second print.
    file.close();
    QFile::remove(pdf);
    // A wheel already saved prints without the save offer, so asked stays at 1.
    w->Print();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(ViewWheelTest, ModifyReturnsOneAndCloses)
{
    tFilteredWheel wheel(Def(6, 10));
    auto w = Open(wheel);
    w->btnModify->click();
    EXPECT_EQ(w->NextState(), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ViewWheelTest, SaveDialogShowsTheReferenceWithTheCaretAtItsEnd)
{
    TSaveWheel dialog(QStringLiteral("{OHIO} "));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Wheel"));
    EXPECT_EQ(dialog.edDescription->text(), QStringLiteral("{OHIO} "));
    EXPECT_FALSE(dialog.edDescription->hasSelectedText());
    // The caret sits at 7, the length of "{OHIO} ", with nothing selected, so typing adds to the
    // reference.
    EXPECT_EQ(dialog.edDescription->cursorPosition(), 7);
    EXPECT_EQ(dialog.btnSave->toolTip(), QStringLiteral("Save this wheel."));
    EXPECT_EQ(dialog.btnDontSave->toolTip(), QStringLiteral("Cancel saving this wheel."));
    // Typed at the caret, then Return accepts the dialog.
    dialog.edDescription->insert(QStringLiteral("x"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.edDescription, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Description(), QStringLiteral("{OHIO} x"));
}

} // namespace

// Without a history the test drive says what it needs and offers the chooser; the drive runs
// once a history with drawings is chosen, and not when the chooser is left or the offer declined.
TEST_F(ViewWheelTest, TestDriveWithoutHistoryOffersTheChooser)
{
    tHistoryGame game;
    game.Name = QStringLiteral("Ohio Evening");
    game.PickSize = 6;
    game.DrawSize = 6;
    game.Eras.push_back({QDate(2020, 1, 1), 49, 0});
    std::vector<tHistoryDrawing> drawings{{QDate(2020, 1, 4), 0, {1, 2, 3, 4, 5, 6}}};
    const QString path = dir.filePath(QStringLiteral("Ohio.Pick6.qvh"));
    ASSERT_TRUE(tHistoryWriter::Write(path, game, drawings));

    // The history is not opened yet, so the viewer starts without one.
    tQvh history;
    context.history = &history;
    int drives = 0, choosers = 0;
    bool choose = false;
    context.testDrive = [&](tFilteredWheel &, QWidget *) { ++drives; };
    // The chooser only opens the history when choose is set, standing in for a player who picks or
    // leaves.
    context.chooseHistory = [&](QWidget *parent) {
        ++choosers;
        EXPECT_NE(parent, nullptr);
        if (choose) {
            EXPECT_TRUE(history.Open(path));
        }
    };
    // Cancel first, so the offer is declined.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QStringList texts, buttons;
    // The runner SetUp installed is kept and restored at the end, so TearDown still reinstates the
    // original.
    const MessageBoxRunner fixtures = SetMessageBoxRunner([&](QMessageBox &box) {
        // Text and informative text are joined so either part can carry the wording checked below.
        texts << box.text() + u' ' + box.informativeText();
        for (QAbstractButton *b : box.buttons())
            buttons << b->text();
        return int(answer);
    });

    tFilteredWheel wheel(Def(6, 10));
    auto w = Open(wheel);
    ASSERT_FALSE(w->HistoryLoaded());
    w->btnTestDrive->click(); // declined
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("history file"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Select History File"))) << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains(QStringLiteral("Didoz")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Choose History..."))) << buttons.join(u'|').toStdString();
    EXPECT_EQ(choosers, 0);

    // Accepting the offer opens the chooser, but with no history opened no drive runs.
    answer = QMessageBox::Open; // the chooser left without a choice
    w->btnTestDrive->click();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(drives, 0);

    // Now the chooser opens the history, the drive runs, and the viewer reports the history
    // loaded.
    choose = true;
    w->btnTestDrive->click();
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(drives, 1);
    EXPECT_TRUE(w->HistoryLoaded());

    // With the history loaded no box is shown, so texts stays at 3 while drives rises to 2.
    w->btnTestDrive->click(); // now it runs at once
    EXPECT_EQ(texts.size(), 3);
    EXPECT_EQ(drives, 2);
    SetMessageBoxRunner(fixtures);
}

// Tab goes from the list through the buttons as they stand; the list and its bar are named.
TEST_F(ViewWheelTest, TabGoesFromTheListThroughTheButtons)
{
    tFilteredWheel wheel(Def(6, 10));
    auto w = Open(wheel);
    const QList<QWidget *> expected{w->pbComb,     w->btnSave,      w->btnPrint, w->btnModify,
                                    w->btnWinInfo, w->btnTestDrive, w->btnOdds,  w->btnClose};
    QList<QWidget *> chain;
    QWidget *at = w->pbComb;
    // At most 200 steps, so a focus chain that never reaches every button ends instead of looping;
    // each widget that takes Tab and is visible is added once.
    for (int steps = 0; steps < 200 && chain.size() < expected.size(); ++steps, at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(w.get()) && !chain.contains(at))
            chain << at;
    EXPECT_EQ(chain, expected);
    // The list carries a fixed accessible name; the bar only needs a non-empty one.
    EXPECT_EQ(w->pbComb->accessibleName(), QStringLiteral("Wheel combinations"));
    EXPECT_FALSE(w->sb1->accessibleName().isEmpty());
}
