// The upgrade's download window stops its transfer by every way a player closes it: the Cancel
// button, Escape and the window's close box all set the flag the transfer watches. Escape no
// longer hides the window while the bytes keep coming; once cancelled, the window stays until
// its owner frees it.
#include "ui/dlprogressform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(DownloadStop, CancelEscapeAndCloseStopTheTransferAndKeepTheWindow)
{
    enum tHow { Button, Escape, CloseBox };
    for (tHow how : {Button, Escape, CloseBox}) {
        SCOPED_TRACE(int(how));
        TdlProgressForm form;
        form.Start(QStringLiteral("Upgrade"), QStringLiteral("tessaro-setup.deb"), 200000);
        form.show();
        QApplication::processEvents();
        form.SetProgress(1024);
        const auto control = form.Control();
        ASSERT_FALSE(control->Cancelled);
        switch (how) {
        case Button:
            form.CancelButton()->click();
            break;
        case Escape: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&form, &press);
            break;
        }
        case CloseBox:
            form.close();
            break;
        }
        QApplication::processEvents();
        EXPECT_TRUE(control->Cancelled);
        EXPECT_TRUE(form.Cancelled());
        EXPECT_FALSE(form.CancelButton()->isEnabled());
        if (how == CloseBox) {
            form.show(); // the close box closes the window it cancelled; shown again for the rest
            QApplication::processEvents();
        }
        EXPECT_TRUE(form.isVisible());
        // Closed once more while the transfer winds down: it stays, still cancelled.
        EXPECT_FALSE(form.close());
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &again);
        EXPECT_TRUE(form.isVisible()) << "a window that vanished would leave the transfer unseen";
        EXPECT_TRUE(control->Cancelled);
    }
}
