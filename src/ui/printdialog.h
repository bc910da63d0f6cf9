#pragma once
// The print dialog: printer, margins, page range, colour, orientation, fonts and rules.

#include "output/printdialogmodel.h"
#include "output/printsettings.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// A colour chooser listing the named colours with swatches, and "Custom..." for any other.
class tColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit tColorBox(QWidget *parent = nullptr);
    tColorValue Color() const { return fColor; }
    void SetColor(tColorValue color);

signals:
    void ColorChanged(tColorValue color);

private:
    void Picked(int index);
    void ShowColor();

    tColorValue fColor = 0;
    bool fUpdating = false;
};

// A font sample that opens the font chooser when clicked or on Space/Enter.
class tFontSample : public QLabel
{
    Q_OBJECT
public:
    explicit tFontSample(QWidget *parent = nullptr);
    void Show(const tFontRec &font, tColorValue background);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The font dialog with face, size, style and colour. Empty when cancelled.
std::optional<tFontRec> ChoosePrintFont(QWidget *parent, const tFontRec &font, const QString &caption);

class TPrintDialogForm : public QDialog
{
    Q_OBJECT
public:
    using tPreview = std::function<void(const tPrintSettings &settings, QWidget *parent)>;
    using tFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    using tFontChooser = std::function<std::optional<tFontRec>(QWidget *parent, const tFontRec &font)>;
    // Counts the report's pages for the settings as the dialog shows them.
    using tPageCounter = std::function<int(const tPrintSettings &settings)>;

    TPrintDialogForm(int pageCount, int helpContext, const tPrintSettings &settings, const QString &title,
                     QWidget *parent = nullptr);

    // With a preview function the dialog offers "Preview".
    void SetPreview(tPreview preview);
    // With a counter the dialog shows the real page count, counted again whenever the margins,
    // fonts, orientation or printer change.
    void SetPageCounter(tPageCounter counter);
    // Replace the file and font choosers (tests do, to stay away from modal system dialogs).
    void SetFileChooser(tFileChooser chooser) { fChooseFile = std::move(chooser); }
    void SetFontChooser(tFontChooser chooser) { fChooseFont = std::move(chooser); }

    // The edited settings; valid after the dialog was accepted.
    tPrintSettings Result() const { return fResult; }

    // Controls, named as the program has always named them.
    QTabWidget *Tabs = nullptr;
    QComboBox *cbxPrinters = nullptr;
    QPushButton *btnSetup = nullptr;
    QLineEdit *edLeft = nullptr, *edRight = nullptr, *edTop = nullptr, *edbottom = nullptr;
    QCheckBox *cbAllEqual = nullptr;
    QRadioButton *rbInches = nullptr, *rbCentimeters = nullptr;
    QRadioButton *rbEntire = nullptr, *rbPages = nullptr;
    QLineEdit *edStart = nullptr, *edStop = nullptr;
    QRadioButton *rbColor = nullptr, *rbBlackWhite = nullptr;
    QRadioButton *rbPortrait = nullptr, *rbLandscape = nullptr;
    tFontSample *lbMainFont = nullptr, *lbColHdg = nullptr;
    tColorBox *cbxColHdg = nullptr;
    QCheckBox *cbHdgLines = nullptr, *cbVertLines = nullptr, *cbHorzLines = nullptr, *cbLinesAround = nullptr;
    QPushButton *btnPrint = nullptr, *btnPreview = nullptr, *btnDefault = nullptr, *btnCancel = nullptr,
                *btnHelp = nullptr;

    // "Print": true when the printer accepted a document and the dialog closed.
    bool PressPrint();

private:
    void BuildGeneralTab(QWidget *page);
    void BuildAdvancedTab(QWidget *page);
    void ShowSettings();
    void ShowMargins();
    void ShowFonts();
    void UpdateMarginEdits();
    void ReadMarginEdits();
    void ReadEditsIntoModel();
    void SelectPrinter(const QString &name);
    QString ChosenPrinter() const;
    void Setup();
    void ChangeFont(bool main);
    void Preview();
    void Recount();

    tPrintDialogModel fModel;
    QString fTitle;
    int fHelpContext;
    tPrintSettings fResult;
    tPreview fPreview;
    tFileChooser fChooseFile;
    tFontChooser fChooseFont;
    tPageCounter fCountPages;
    bool fShowing = false;
};

// Shows the dialog; true when "Print" was pressed, and only then are the edited settings copied
// back. A help context of 0 leaves the dialog without help. The page count is only shown: the
// entire report prints (ToPage 0) whatever it says. With a preview function the dialog offers
// "Preview".
bool ShowPrintDialog(int pageCount, int helpContext, tPrintSettings &settings, const QString &title,
                     QWidget *parent = nullptr, const TPrintDialogForm::tPreview &preview = {});
// The same with the report counted for the settings shown.
bool ShowPrintDialog(const TPrintDialogForm::tPageCounter &counter, int helpContext, tPrintSettings &settings,
                     const QString &title, QWidget *parent = nullptr, const TPrintDialogForm::tPreview &preview = {});

// Help for print dialogs, registered once by the program (context → shown).
void SetPrintDialogHelp(std::function<bool(int context)> help);
