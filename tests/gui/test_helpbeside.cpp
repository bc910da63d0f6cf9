// Help from a modal dialog: the help window takes keys and clicks while the dialog is open and
// stays open after it; the start-up splash and About never trap the player.
#include "ui/aboutform.h"
#include "ui/helpwindow.h"
#include "ui/viewwheel.h"
#include "version.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

THelpWindow *OpenHelpWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<THelpWindow *>(top))
            return candidate;
    return nullptr;
}

// Keys and clicks as the window system hands them over: through the window, which drops them
// while a modal dialog blocks it.
void TypeInto(QWidget *window, const QString &text)
{
    // Events go to the QWindow rather than the widget so that Qt's modal blocking applies to them
    // as it would to real input. windowHandle() is null until the top-level widget has a native
    // window, which is why the caller must have shown it. The ASSERT only leaves this helper, not
    // the test.
    QWindow *handle = window->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (const QChar c : text) {
        // A key code of 0 with the character as text makes each press deliver just that character.
        // Every character gets its own press and release pair.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(handle, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(handle, &release);
    }
}

void ClickThroughWindow(QWidget *widget)
{
    QWindow *handle = widget->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The point is the widget's centre, mapped into its top-level window, because an event sent to
    // the QWindow is read in window-local coordinates. The global point is derived from that local
    // point.
    const QPointF local = widget->mapTo(widget->window(), QRectF(widget->rect()).center().toPoint());
    const QPointF global = widget->window()->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

// The event goes straight to the widget, so modality never filters it. F1 therefore reaches the
// given widget whether or not a dialog is open.
void PressF1(QWidget *widget)
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(widget, &f1);
}

TEST(HelpBesideDialogs, F1InAModalDialogGivesAHelpWindowThatWorksBesideIt)
{
    // The hook stays alive for the whole test, so help windows can open. CloseAll at the end
    // removes any window it opened.
    std::unique_ptr<tHelpHook> help = MakeHelpHook(QStringLiteral(TESSARO_SOURCE_HELP_DIR));
    QWidget owner;
    owner.show();
    // Help already open from the main window before the dialog comes up.
    PressF1(&owner);
    // The help window already exists before the dialog comes up. The checks below are therefore on
    // a window that was not made by the dialog.
    ASSERT_NE(OpenHelpWindow(), nullptr);

    QDialog dialog(&owner);
    // The dialog's help context is expected to lead to viewer.html, which is the page checked
    // below.
    dialog.setProperty("helpContext", TViewPrint::kHelpContext);
    auto *edit = new QLineEdit(&dialog);
    QString typedInHelp;
    QString pageShown;
    bool helpVisibleInDialog = false;
    bool clickedLinkInHelp = false;
    // A zero-delay timer runs only once exec() has entered its event loop, so every step here runs
    // while the dialog is modal. The results are stored in captured variables because this lambda
    // cannot return them.
    QTimer::singleShot(0, &dialog, [&] {
        edit->setFocus();
        PressF1(edit);
        THelpWindow *window = OpenHelpWindow();
        if (!window) {
            // Rejecting ends exec(), so a missing window fails the checks instead of hanging the
            // test.
            dialog.reject();
            return;
        }
        helpVisibleInDialog = window->isVisible();
        pageShown = window->CurrentPage();
        window->SearchBox()->setFocus();
        TypeInto(window, QStringLiteral("power"));
        // sendEvent is synchronous, so the box already holds the typed text.
        typedInHelp = window->SearchBox()->text();
        // A click on a found page shows it.
        int other = 0;
        // This skips results that lead to the page already shown, so that a successful click
        // visibly changes CurrentPage. If every result is that page, no click is made and
        // clickedLinkInHelp stays false.
        while (other < window->Results()->count()
               && window->Results()->item(other)->data(Qt::UserRole).toString() == pageShown)
            ++other;
        if (other < window->Results()->count()) {
            // Scrolling first keeps the item inside the viewport. visualItemRect is in viewport
            // coordinates, so it is mapped into the window before the event is built.
            window->Results()->scrollToItem(window->Results()->item(other));
            const QRect itemRect = window->Results()->visualItemRect(window->Results()->item(other));
            QWidget *viewport = window->Results()->viewport();
            const QPoint local = viewport->mapTo(window, itemRect.center());
            const QPoint global = window->mapToGlobal(local);
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &release);
            clickedLinkInHelp = window->CurrentPage() != pageShown;
        }
        // Accepting returns control to the test after exec().
        dialog.accept();
    });
    dialog.exec();

    EXPECT_TRUE(helpVisibleInDialog);
    EXPECT_EQ(pageShown, QStringLiteral("viewer.html")) << "the dialog's own page";
    EXPECT_EQ(typedInHelp, QStringLiteral("power")) << "the help window takes keys while the dialog is open";
    EXPECT_TRUE(clickedLinkInHelp) << "and clicks";
    THelpWindow *window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "help outlives the dialog";
    window->SearchBox()->setFocus();
    // "power" typed during the dialog plus "s" gives "powers". This shows that both the earlier
    // text and keyboard input survive the dialog closing.
    TypeInto(window, QStringLiteral("s"));
    EXPECT_EQ(window->SearchBox()->text(), QStringLiteral("powers"));
    help->CloseAll();
}

} // namespace

namespace {

TEST(HelpBesideDialogs, TheSplashEndsOnAnyKeyOrClickOrADialogAndNeverStaysOnTop)
{
    QWidget owner;
    owner.show();
    // The button is a second widget of the owner window, used as the target of a click elsewhere.
    auto *button = new QPushButton(QStringLiteral("Go"), &owner);
    button->show();

    struct tCase {
        const char *what;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"a key in the main window",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QApplication::sendEvent(&owner, &key);
         }},
        {"a click elsewhere", [&] { ClickThroughWindow(button); }},
        {"a modal dialog coming up",
         [&] {
             // The dialog is shown and closed at once, so only its coming up can end the splash.
             // WA_DeleteOnClose turns the close into a deferred deletion.
             auto *box = new QDialog(&owner);
             box->setAttribute(Qt::WA_DeleteOnClose);
             box->setWindowModality(Qt::ApplicationModal);
             box->show();
             box->close();
         }},
    };
    for (const tCase &c : cases) {
        // A fresh splash is made for each case, because the previous one was deleted. QPointer
        // becomes null once the splash is destroyed.
        QPointer<TAboutForm> splash = ShowAbout(QStringLiteral("1.0"), true, nullptr, &owner);
        ASSERT_TRUE(splash);
        EXPECT_FALSE(splash->windowFlags() & Qt::WindowStaysOnTopHint) << c.what;
        EXPECT_TRUE(splash->isVisible()) << c.what;
        c.act();
        // No event loop runs here, so posted events, such as a deferred hide, are flushed by hand
        // before checking.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(splash && splash->isVisible()) << c.what;
        // Deferred deletions are delivered only on request. A null pointer afterwards shows the
        // splash was deleted, not just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull()) << c.what;
    }
}

TEST(HelpBesideDialogs, AboutIsAnOrdinaryDialogThatClosesByItsButton)
{
    QWidget owner;
    owner.show();
    // This is the same call as the splash but with false. The checks below expect an ordinary
    // dialog from it.
    QPointer<TAboutForm> about = ShowAbout(QStringLiteral("1.0"), false, nullptr, &owner);
    ASSERT_TRUE(about);
    const Qt::WindowFlags flags = about->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    // The mask keeps only the window type, so the hint flags do not disturb the comparison.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << "not a tool window";
    EXPECT_FALSE(flags & Qt::FramelessWindowHint) << "it has a close box";
    EXPECT_FALSE(about->Fading());
    // Keys do not end the About window the way they end the splash.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // This is the same key that ends the splash in the test above.
    QApplication::sendEvent(&owner, &key);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(about && about->isVisible());
    // The button is found by its object name. The test fails if the name changes.
    auto *ok = about->findChild<QPushButton *>(QStringLiteral("BtnOK"));
    ASSERT_NE(ok, nullptr);
    ClickThroughWindow(ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull()) << "OK closes it";
}

} // namespace
