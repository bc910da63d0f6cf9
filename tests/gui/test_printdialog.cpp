// The print dialog's wiring: what it shows on open, how its controls change the settings, and
// what "Print", "Default" and "Cancel" hand back.

#include "ui/printdialog.h"
#include "output/printengine.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Fixture for the print-dialog tests: each test gets its own temporary folder, settings aimed at
// the PDF printer, and an output path inside that folder.
class PrintDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp stops the test before its body runs, so no dialog is opened
        // without the temporary folder.
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        // With the PDF printer chosen, the dialog asks for an output file. Open answers that
        // request with pdf, and the PrintHandsBackEveryControl test finds pdf in
        // Result().OutputFile.
        settings.PrinterID = kPdfPrinterName;
        pdf = dir.filePath(QStringLiteral("out.pdf"));
    }

    // A dialog whose file chooser answers without a window.
    std::unique_ptr<TPrintDialogForm> Open(int pages = 5)
    {
        // The last argument becomes the title suffix, so "Wheel" gives "Print Wheel" (checked in
        // ShowsTheSettingsOnOpen). pages is the count the edits start from, for example 7 shows
        // "7" in edStop.
        auto dialog = std::make_unique<TPrintDialogForm>(pages, 0, settings, QStringLiteral("Wheel"));
        // The chooser ignores its arguments and returns pdf. It captures this, so the dialog must
        // not outlive the fixture.
        dialog->SetFileChooser([this](QWidget *, const QString &) { return pdf; });
        // Shown so that visibility checks such as btnHelp->isVisible() and the mouse positions
        // used by Click are real.
        dialog->show();
        return dialog;
    }

    // Keys as the user types them (textEdited fires), then leaving the edit.
    static void Keys(QWidget *w, const QString &text)
    {
        // Only KeyPress events are sent, one per character. The edit inserts each character at the
        // cursor, and this emits textEdited, which setText does not.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    static void Type(QLineEdit *edit, const QString &text)
    {
        // Selecting first makes the first typed character replace the old text, so "0.500" becomes
        // "0.8" rather than having it appended.
        edit->selectAll();
        Keys(edit, text);
        // Stands in for focus leaving the edit. The reformatting the tests check, such as "1.25"
        // shown as "1.250", appears only after this signal.
        emit edit->editingFinished();
    }
    static void Click(QWidget *w)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // The press reports LeftButton as held. The release reports NoButton, because no button is
        // down once it is let go.
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    QTemporaryDir dir;
    tPrintSettings settings;
    QString pdf;
};

TEST_F(PrintDialog, ShowsTheSettingsOnOpen)
{
    // Margins are ordered left, right, top, bottom. Here right is 0.75, which shows as "0.750" in
    // edRight, and because the sides differ the all-equal box starts unchecked.
    settings.Margins = {0.5, 0.75, 0.5, 0.5};
    settings.ForceBW = true;
    settings.Portrait = false;
    settings.HorzLines = 0;
    settings.ColHdgFont.Size = 12;
    auto d = Open(7);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Print Wheel"));
    EXPECT_EQ(d->cbxPrinters->currentText(), kPdfPrinterName);
    EXPECT_FALSE(d->cbAllEqual->isChecked());
    EXPECT_TRUE(d->edRight->isEnabled());
    EXPECT_EQ(d->edRight->text(), QStringLiteral("0.750"));
    EXPECT_TRUE(d->rbInches->isChecked());
    EXPECT_TRUE(d->rbEntire->isChecked());
    EXPECT_EQ(d->edStart->text(), QStringLiteral("1"));
    EXPECT_EQ(d->edStop->text(), QStringLiteral("7"));
    EXPECT_TRUE(d->rbBlackWhite->isChecked());
    EXPECT_TRUE(d->rbLandscape->isChecked());
    EXPECT_FALSE(d->cbHorzLines->isChecked());
    EXPECT_EQ(d->lbMainFont->text(), QStringLiteral("Tahoma 9 pt Black"));
    EXPECT_EQ(d->lbColHdg->text(), QStringLiteral("Tahoma 9 pt Bold White")) << "limited to the print font";
    EXPECT_TRUE(d->btnPrint->isDefault());
    EXPECT_FALSE(d->btnHelp->isVisible());
}

TEST_F(PrintDialog, EqualMarginsLockTheOtherEdits)
{
    auto d = Open();
    // Default settings have four equal margins, so the box starts checked and only the left edit
    // is enabled.
    EXPECT_TRUE(d->cbAllEqual->isChecked());
    EXPECT_FALSE(d->edTop->isEnabled());
    // While the box is checked, a left value typed here is copied to the other three sides.
    Type(d->edLeft, QStringLiteral("0.8"));
    EXPECT_EQ(d->edbottom->text(), QStringLiteral("0.800"));
    d->cbAllEqual->click();
    EXPECT_TRUE(d->edTop->isEnabled());
    Type(d->edTop, QStringLiteral("1.25"));
    Type(d->edLeft, QStringLiteral("0.3"));
    EXPECT_EQ(d->edTop->text(), QStringLiteral("1.250"));
    ASSERT_TRUE(d->PressPrint());
    // Left is 0.3 because it was typed last. Right and bottom keep the 0.8 copied earlier, and top
    // is 1.25.
    EXPECT_EQ(d->Result().Margins, (std::array<double, 4>{0.3, 0.8, 1.25, 0.8}));
}

TEST_F(PrintDialog, SwitchingUnitsConvertsTheMargins)
{
    // 1.27 cm is 0.5 in (1.27 / 2.54). Clicking Inches therefore turns "1.270" into "0.500" on
    // every side, and clicking Centimeters turns it back.
    settings.Inches = false;
    settings.Margins = {1.27, 1.27, 1.27, 1.27};
    auto d = Open();
    EXPECT_EQ(d->edLeft->text(), QStringLiteral("1.270"));
    d->rbInches->click();
    EXPECT_EQ(d->edLeft->text(), QStringLiteral("0.500"));
    EXPECT_EQ(d->edbottom->text(), QStringLiteral("0.500"));
    d->rbCentimeters->click();
    EXPECT_EQ(d->edLeft->text(), QStringLiteral("1.270"));
    ASSERT_TRUE(d->PressPrint());
    EXPECT_FALSE(d->Result().Inches);
}

TEST_F(PrintDialog, BlackAndWhiteTurnsTheHeadingBandBlack)
{
    auto d = Open();
    d->rbBlackWhite->click();
    // Black and white sets the heading band to 0. The heading font colour is 0x00FFFFFF, as
    // checked below.
    EXPECT_EQ(d->cbxColHdg->Color(), 0u);
    ASSERT_TRUE(d->PressPrint());
    EXPECT_TRUE(d->Result().ForceBW);
    EXPECT_EQ(d->Result().ColHdgBack, 0u);
    EXPECT_EQ(d->Result().ColHdgFont.Color, 0x00FFFFFFu);
}

TEST_F(PrintDialog, TypingAPageSelectsTheRange)
{
    auto d = Open(9);
    d->edStart->selectAll();
    // Keys alone sends no editingFinished, so the Pages radio is selected by textEdited alone.
    Keys(d->edStart, QStringLiteral("3"));
    EXPECT_EQ(d->edStart->text(), QStringLiteral("3"));
    EXPECT_TRUE(d->rbPages->isChecked());
    // setText fires no textEdited, so it changes the stop page without touching the radios.
    d->edStop->setText(QStringLiteral("4"));
    ASSERT_TRUE(d->PressPrint());
    EXPECT_EQ(d->Result().FromPage, 3);
    EXPECT_EQ(d->Result().ToPage, 4);

    // A second dialog built from the same settings, with no edits, keeps Entire selected.
    auto whole = Open(9);
    ASSERT_TRUE(whole->PressPrint());
    EXPECT_EQ(whole->Result().FromPage, 1);
    EXPECT_EQ(whole->Result().ToPage, 0) << "to the last page, not to the count shown";
}

TEST_F(PrintDialog, ShowsTheCountedPagesAndCountsAgainWhenTheSheetTurns)
{
    auto d = Open(1); // what a caller that cannot count would pass
    std::vector<bool> asked;
    // The counter receives the dialog's current settings and answers 12 for portrait or 20 for
    // landscape. edStop already shows 12 before any click, so installing the counter counts at
    // once.
    d->SetPageCounter([&](const tPrintSettings &s) {
        asked.push_back(s.Portrait);
        return s.Portrait ? 12 : 20;
    });
    EXPECT_EQ(d->edStop->text(), QStringLiteral("12"));
    EXPECT_EQ(d->rbEntire->text(), QStringLiteral("Entire Document (12 pages)"));
    d->rbLandscape->click();
    EXPECT_EQ(asked.back(), false);
    EXPECT_EQ(d->edStop->text(), QStringLiteral("20"));
    EXPECT_EQ(d->rbEntire->text(), QStringLiteral("Entire Document (20 pages)"));

    // A typed range stays as typed when the count changes.
    d->edStart->selectAll();
    // Typing selects the Pages range. Later recounts then change only the Entire label and leave
    // the typed stop page alone.
    Keys(d->edStart, QStringLiteral("2"));
    d->edStop->setText(QStringLiteral("3"));
    d->rbPortrait->click();
    EXPECT_EQ(d->edStop->text(), QStringLiteral("3"));
    EXPECT_EQ(d->rbEntire->text(), QStringLiteral("Entire Document (12 pages)"));

    d->rbEntire->click();
    ASSERT_TRUE(d->PressPrint());
    EXPECT_EQ(d->Result().FromPage, 1);
    EXPECT_EQ(d->Result().ToPage, 0) << "every page, however many the job finds";
}

TEST_F(PrintDialog, PrintHandsBackEveryControl)
{
    auto d = Open();
    // Each click toggles a box that starts checked. Because of this, the results below expect
    // false, and HorzLines expects 0.
    d->cbHdgLines->click();
    d->cbVertLines->click();
    d->cbHorzLines->click();
    d->cbLinesAround->click();
    d->rbLandscape->click();
    d->cbxColHdg->SetColor(0x00008000);
    // The chooser answers without a window. Its colour 0x000000FF is what the label names "Red".
    d->SetFontChooser([](QWidget *, const tFontRec &) {
        return std::optional<tFontRec>(tFontRec{QStringLiteral("Arial"), 11, fsItalic, 0x000000FF});
    });
    // The chooser is opened by a mouse press and release on the font label, not on a button.
    Click(d->lbMainFont);
    EXPECT_EQ(d->lbMainFont->text(), QStringLiteral("Arial 11 pt Italic Red"));
    ASSERT_TRUE(d->PressPrint());
    const tPrintSettings r = d->Result();
    EXPECT_EQ(r.PrinterID, kPdfPrinterName);
    EXPECT_EQ(r.OutputFile, pdf);
    EXPECT_FALSE(QFile::exists(pdf)) << "checking the file leaves nothing behind";
    EXPECT_FALSE(r.HdgLines);
    EXPECT_FALSE(r.VertLines);
    EXPECT_EQ(r.HorzLines, 0);
    EXPECT_FALSE(r.LinesAround);
    EXPECT_FALSE(r.Portrait);
    EXPECT_EQ(r.ColHdgBack, 0x00008000u);
    EXPECT_EQ(r.MainFont, (tFontRec{QStringLiteral("Arial"), 11, fsItalic, 0x000000FF}));
    EXPECT_EQ(d->result(), QDialog::Accepted);

    // The same checkbox starting unchecked: one click gives HorzLines 1.
    settings.HorzLines = 0;
    auto again = Open();
    again->cbHorzLines->click();
    ASSERT_TRUE(again->PressPrint());
    EXPECT_EQ(again->Result().HorzLines, 1) << "checking the box turns the rules on";
}

TEST_F(PrintDialog, DefaultRestoresEveryField)
{
    // Values different from the defaults, so Default has something to restore.
    settings.Margins = {1, 2, 3, 4};
    settings.ForceBW = true;
    settings.LinesAround = false;
    settings.MainFont = {QStringLiteral("Arial"), 12, fsBold, 0x000000FF};
    auto d = Open(3);
    d->btnDefault->click();
    EXPECT_TRUE(d->cbAllEqual->isChecked());
    EXPECT_EQ(d->edTop->text(), QStringLiteral("0.500"));
    EXPECT_TRUE(d->rbColor->isChecked());
    ASSERT_TRUE(d->PressPrint());
    // Besides the defaults, the printer becomes CurrentPrinterName() rather than the PDF printer,
    // the output file is still pdf, and Entire gives pages 1 to 0.
    tPrintSettings expected = DefaultPrintSettings();
    expected.PrinterID = CurrentPrinterName();
    expected.OutputFile = pdf;
    expected.FromPage = 1;
    expected.ToPage = 0;
    EXPECT_EQ(d->Result(), expected);
}

TEST_F(PrintDialog, RefusesMarginsThatLeaveNoRoom)
{
    auto d = Open();
    // The all-equal box is checked by default, so 5 goes to every side.
    Type(d->edLeft, QStringLiteral("5"));
    // The timer runs once the message box's own event loop is running. It closes that modal box so
    // that PressPrint can return.
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    EXPECT_FALSE(d->PressPrint());
    EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(PrintDialog, CancelLeavesTheSettingsAlone)
{
    settings.Margins = {0.9, 0.9, 0.9, 0.9};
    const tPrintSettings before = settings;
    // ShowPrintDialog runs modally, so this timer fires inside its loop. It changes a margin and
    // then cancels.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<TPrintDialogForm *>(QApplication::activeModalWidget())) {
            dialog->edLeft->setText(QStringLiteral("2"));
            dialog->btnCancel->click();
        }
    });
    EXPECT_FALSE(ShowPrintDialog(2, 0, settings, QStringLiteral("Test")));
    EXPECT_EQ(settings, before);
}

TEST_F(PrintDialog, PreviewButtonOnlyWithAPreview)
{
    auto d = Open();
    // isHidden tests the explicit hide state, which does not depend on whether the dialog is
    // shown.
    EXPECT_TRUE(d->btnPreview->isHidden());
    tPrintSettings seen;
    d->SetPreview([&](const tPrintSettings &s, QWidget *) { seen = s; });
    EXPECT_FALSE(d->btnPreview->isHidden());
    Type(d->edLeft, QStringLiteral("0.7"));
    d->btnPreview->click();
    // The all-equal box copied 0.7 to the top margin. The preview receives the edited settings
    // without Print being pressed.
    EXPECT_DOUBLE_EQ(seen.Margins[mTop], 0.7);
}

} // namespace
