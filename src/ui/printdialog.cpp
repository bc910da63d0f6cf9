/*
 * Runs the print dialog and its helpers: a colour combo, a clickable font sample and a
 * font-and-colour chooser. TPrintDialogForm keeps every setting in fModel, built from the passed
 * settings and page count. ShowSettings, ShowMargins and ShowFonts copy the model into the
 * widgets. ReadEditsIntoModel copies the widgets back before Setup, Recount, Preview and Print use
 * the model's result. While fShowing is set, widget change handlers return early, so filling the
 * widgets neither writes back into the model nor recounts pages. PressPrint checks the target and
 * begins a print job before storing fResult and accepting, and the ShowPrintDialog functions copy
 * that result into the caller's settings only when the dialog is accepted.
 */
#include "ui/printdialog.h"

#include "output/printengine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {

// A function-local static, so the hook set by SetPrintDialogHelp is shared by every dialog; while
// it is empty, dialogs hide their Help button.
std::function<bool(int)> &HelpFunction()
{
    static std::function<bool(int)> help;
    return help;
}

QIcon Swatch(tColorValue color)
{
    // The gray outline runs from 0 to 15, so the one-pixel pen stays inside the 16×16 pixmap.
    QPixmap pixmap(16, 16);
    pixmap.fill(ToQColor(color));
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

QString SuggestedPdfPath(const QString &title, const QString &previous)
{
    // A previous output file wins unchanged. Otherwise the title has its whitespace collapsed and
    // each forbidden or control character turned into an underscore: "Wheel: 10/49" gives "Wheel_
    // 10_49.pdf" in the Documents folder, or in the home folder when no Documents location exists.
    if (!previous.isEmpty())
        return previous;
    QString name = title.simplified();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    // A blank title falls back to the translated name "Report".
    if (name.isEmpty())
        name = QCoreApplication::translate("tColorBox", "Report");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name + QStringLiteral(".pdf"));
}

QString AskPdfFile(QWidget *parent, const QString &suggested)
{
    QString file = QFileDialog::getSaveFileName(parent, QObject::tr("Print to PDF File"), suggested,
                                                QObject::tr("PDF Files (*.pdf)"));
    // An empty name means the save dialog was cancelled. A name without a suffix gets ".pdf", so
    // "report" becomes "report.pdf", while "report.txt" is kept as typed.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    return file;
}

// True when the file can be written; a file created by the test is removed again.
bool CanWriteFile(const QString &path)
{
    // Whether the file existed is recorded before the open, because a WriteOnly open creates a
    // missing file; Append leaves an existing file's contents intact.
    const bool existed = QFile::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    if (!existed)
        QFile::remove(path);
    return true;
}

} // namespace

void SetPrintDialogHelp(std::function<bool(int context)> help)
{
    // Only dialogs constructed afterwards see the change, since the Help button's visibility is
    // decided in the constructor.
    HelpFunction() = std::move(help);
}

// ---------------------------------------------------------------------------------------------

tColorBox::tColorBox(QWidget *parent) : QComboBox(parent)
{
    // Each named colour carries its value as uint item data; the trailing "Custom..." entry
    // carries none, which is how Picked recognises it as the last item.
    for (const auto &named : NamedPrintColors())
        addItem(Swatch(named.Value), QString::fromLatin1(named.Name), QVariant::fromValue<uint>(named.Value));
    addItem(tr("Custom..."));
    connect(this, &QComboBox::activated, this, &tColorBox::Picked);
    SetColor(0);
}

void tColorBox::SetColor(tColorValue color)
{
    fColor = color;
    ShowColor();
}

void tColorBox::ShowColor()
{
    // fUpdating makes Picked ignore calls while the items and the current index change here.
    fUpdating = true;
    const int named = int(NamedPrintColors().size());
    int index = findData(QVariant::fromValue<uint>(fColor));
    // A value not found among the named colours goes into the single custom slot at index named.
    // While count() is named + 1, only "Custom..." follows the named entries, so the slot is
    // inserted first; later custom colours reuse it. With 16 named colours, the first odd colour
    // lands at 16 and "Custom..." moves to 17.
    if (index < 0 || index > named) {
        // One "Custom" entry carries any other colour, just before "Custom...".
        if (count() == named + 1)
            insertItem(named, QString());
        setItemText(named, PrintColorName(fColor));
        setItemIcon(named, Swatch(fColor));
        setItemData(named, QVariant::fromValue<uint>(fColor));
        index = named;
    }
    setCurrentIndex(index);
    fUpdating = false;
}

void tColorBox::Picked(int index)
{
    if (fUpdating)
        return;
    // A cancelled colour dialog leaves fColor as it was. ShowColor still runs to move the
    // selection off "Custom..." back to the current colour, and ColorChanged is emitted only for a
    // valid choice.
    if (index == count() - 1) { // "Custom..."
        const QColor chosen = QColorDialog::getColor(ToQColor(fColor), this, tr("Color"));
        if (chosen.isValid())
            fColor = FromQColor(chosen);
        ShowColor();
        if (chosen.isValid())
            emit ColorChanged(fColor);
        return;
    }
    // Named entries and the custom slot both hold their colour as item data.
    fColor = itemData(index).toUInt();
    emit ColorChanged(fColor);
}

// ---------------------------------------------------------------------------------------------

tFontSample::tFontSample(QWidget *parent) : QLabel(parent)
{
    // Strong focus lets Space trigger the sample from the keyboard; auto-fill makes the palette's
    // Window colour show as its background.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setMargin(4);
    setMinimumWidth(260);
}

void tFontSample::Show(const tFontRec &font, tColorValue background)
{
    // The font's description is drawn in that font, scaled by this widget's vertical logical DPI,
    // in the font's colour on the given background.
    setText(FontDescription(font));
    setFont(MakeFont(font, logicalDpiY()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(background));
    pal.setColor(QPalette::WindowText, ToQColor(font.Color));
    setPalette(pal);
}

void tFontSample::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A click counts only if the button is released inside the label, so dragging off it cancels.
    if (rect().contains(event->position().toPoint()))
        emit Clicked();
}

void tFontSample::keyPressEvent(QKeyEvent *event)
{
    // Space is consumed as a click and not passed to QLabel; every other key is.
    if (event->key() == Qt::Key_Space) {
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

std::optional<tFontRec> ChoosePrintFont(QWidget *parent, const tFontRec &font, const QString &caption)
{
    // Returns nullopt on Cancel. On OK, the chosen QFont and the colour box's colour become a
    // tFontRec.
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto *chooser = new QFontDialog(&dialog);
    chooser->setOptions(QFontDialog::NoButtons);
    // Qt::Widget turns the QFontDialog into a plain child embedded in this dialog, and NoButtons
    // leaves OK and Cancel to the box below.
    chooser->setWindowFlags(Qt::Widget);
    const QFont initial = MakeFont(font, dialog.logicalDpiY());
    chooser->setCurrentFont(initial);
    auto *color = new tColorBox(&dialog);
    color->SetColor(font.Color);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QObject::tr("Color:"), &dialog));
    colorRow->addWidget(color, 1);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(chooser);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = chooser->currentFont();
    tFontRec result = FontRecFromQFont(chosen, color->Color());
    // A face the system substitutes keeps its stored name unless another face was picked.
    if (chosen.family() == QFontInfo(initial).family())
        result.Name = font.Name;
    return result;
}

// ---------------------------------------------------------------------------------------------

TPrintDialogForm::TPrintDialogForm(int pageCount, int helpContext, const tPrintSettings &settings, const QString &title,
                                   QWidget *parent)
    : QDialog(parent), fModel(settings, pageCount), fTitle(title), fHelpContext(helpContext), fResult(settings),
      fChooseFile(AskPdfFile)
{
    // fResult starts as the passed settings. The file and font choosers are held as members and
    // called through them in PressPrint and ChangeFont.
    setWindowTitle(tr("Print ") + title);
    setProperty("helpContext", helpContext);
    fChooseFont = [](QWidget *p, const tFontRec &f) { return ChoosePrintFont(p, f, tr("Font")); };

    Tabs = new QTabWidget(this);
    auto *general = new QWidget;
    auto *advanced = new QWidget;
    BuildGeneralTab(general);
    BuildAdvancedTab(advanced);
    Tabs->addTab(general, tr(" General "));
    Tabs->addTab(advanced, tr(" Advanced "));

    btnHelp = new QPushButton(tr("Help"));
    btnDefault = new QPushButton(tr("Default"));
    btnPreview = new QPushButton(tr("Preview"));
    btnPrint = new QPushButton(tr("Print"));
    btnCancel = new QPushButton(tr("Cancel"));
    btnPrint->setDefault(true);
    // Preview stays hidden until SetPreview supplies a callback. Help is shown only with a nonzero
    // context and a hook installed.
    btnPreview->setVisible(false);
    btnHelp->setVisible(helpContext != 0 && HelpFunction());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);
    layout->addLayout(buttons);

    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (HelpFunction())
            HelpFunction()(fHelpContext);
    });
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        // Resets the model to defaults for the current system printer, then refills every widget.
        fModel.ResetDefaults(CurrentPrinterName());
        ShowSettings();
    });
    connect(btnPreview, &QPushButton::clicked, this, &TPrintDialogForm::Preview);
    connect(btnPrint, &QPushButton::clicked, this, &TPrintDialogForm::PressPrint);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after both tabs exist, since ShowSettings touches widgets on each. The range then
    // starts as Entire, 1 to the model's page count; no counter is set yet, so Recount does
    // nothing here.
    ShowSettings();
    rbEntire->setChecked(true);
    edStart->setText(QStringLiteral("1"));
    edStop->setText(QString::number(fModel.PageCount()));
}

void TPrintDialogForm::BuildGeneralTab(QWidget *page)
{
    cbxPrinters = new QComboBox;
    // The entry shows the name in the player's language; its data is the name that is stored.
    for (const QString &printer : AvailablePrinterNames())
        cbxPrinters->addItem(printer == kPdfPrinterName ? tr("PDF File") : printer, printer);
    cbxPrinters->setMinimumContentsLength(24);
    btnSetup = new QPushButton(tr("Setup"));
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(tr("Printer:")));
    printerRow->addWidget(cbxPrinters, 1);
    printerRow->addWidget(btnSetup);
    connect(btnSetup, &QPushButton::clicked, this, &TPrintDialogForm::Setup);

    // Margins
    auto *margins = new QGroupBox(tr(" Margins "));
    edLeft = new QLineEdit;
    edRight = new QLineEdit;
    edTop = new QLineEdit;
    edbottom = new QLineEdit;
    // The four margin edits are right-aligned and capped at 90 pixels wide.
    for (QLineEdit *ed : {edLeft, edRight, edTop, edbottom}) {
        ed->setAlignment(Qt::AlignRight);
        ed->setMaximumWidth(90);
    }
    cbAllEqual = new QCheckBox(tr("All Margins Equal"));
    rbInches = new QRadioButton(tr("Inches"));
    rbCentimeters = new QRadioButton(tr("Centimeters"));
    auto *unitGroup = new QButtonGroup(margins);
    unitGroup->addButton(rbInches);
    unitGroup->addButton(rbCentimeters);
    auto *mg = new QGridLayout(margins);
    mg->addWidget(new QLabel(tr("Left:")), 0, 0);
    mg->addWidget(edLeft, 0, 1);
    mg->addWidget(new QLabel(tr("Right:")), 0, 2);
    mg->addWidget(edRight, 0, 3);
    mg->addWidget(new QLabel(tr("Top:")), 1, 0);
    mg->addWidget(edTop, 1, 1);
    mg->addWidget(new QLabel(tr("Bottom:")), 1, 2);
    mg->addWidget(edbottom, 1, 3);
    mg->addWidget(cbAllEqual, 2, 0, 1, 4);
    auto *units = new QHBoxLayout;
    units->addWidget(rbInches);
    units->addWidget(rbCentimeters);
    units->addStretch(1);
    mg->addLayout(units, 3, 0, 1, 4);

    connect(cbAllEqual, &QCheckBox::toggled, this, [this](bool checked) {
        // Ignored while widgets are being filled. Otherwise the left edit's text is handed over
        // with the new state, and ShowMargins refreshes the texts and enables the other three
        // edits only when margins are separate.
        if (fShowing)
            return;
        fModel.SetAllMarginsEqual(checked, edLeft->text());
        ShowMargins();
    });
    connect(edLeft, &QLineEdit::editingFinished, this, [this] {
        // The left edit has its own model call, LeftMarginEdited; the other three use
        // SetMarginText with their index.
        fModel.LeftMarginEdited(edLeft->text());
        ShowMargins();
    });
    const std::array<std::pair<QLineEdit *, int>, 3> others{{{edRight, mRight}, {edTop, mTop}, {edbottom, mBottom}}};
    for (const auto &[ed, index] : others) {
        // The bindings are copied into named captures because C++17 lambdas cannot capture
        // structured bindings directly.
        connect(ed, &QLineEdit::editingFinished, this, [this, ed = ed, index = index] {
            fModel.SetMarginText(index, ed->text());
            ShowMargins();
        });
    }
    // Only rbInches is connected: the two buttons share an exclusive group, so its toggled signal
    // fires on either change. The edits are read before SetUnit, so text typed in the old unit
    // reaches the model first.
    connect(rbInches, &QRadioButton::toggled, this, [this](bool inches) {
        if (fShowing)
            return;
        ReadMarginEdits(); // the radio buttons already show the new unit
        fModel.SetUnit(inches);
        ShowMargins();
    });

    // What to print
    auto *what = new QGroupBox(tr(" What to Print "));
    rbEntire = new QRadioButton(tr("Entire Document"));
    rbPages = new QRadioButton(tr("Pages:"));
    edStart = new QLineEdit;
    edStop = new QLineEdit;
    for (QLineEdit *ed : {edStart, edStop}) {
        ed->setAlignment(Qt::AlignRight);
        ed->setMaximumWidth(70);
    }
    auto *wg = new QGridLayout(what);
    wg->addWidget(rbEntire, 0, 0, 1, 4);
    wg->addWidget(rbPages, 1, 0);
    wg->addWidget(edStart, 1, 1);
    wg->addWidget(new QLabel(tr("to")), 1, 2);
    wg->addWidget(edStop, 1, 3);
    wg->setColumnStretch(4, 1);
    // textEdited fires only on user typing, so typing a page selects "Pages:", while Recount's
    // setText does not.
    for (QLineEdit *ed : {edStart, edStop})
        connect(ed, &QLineEdit::textEdited, this, [this] { rbPages->setChecked(true); });

    // Colour
    auto *color = new QGroupBox(tr(" Color "));
    rbColor = new QRadioButton(tr("Color"));
    // "&&" shows a single ampersand, because a lone & marks a shortcut in button text.
    rbBlackWhite = new QRadioButton(tr("Black && White"));
    auto *cl = new QVBoxLayout(color);
    cl->addWidget(rbColor);
    cl->addWidget(rbBlackWhite);
    connect(rbBlackWhite, &QRadioButton::toggled, this, [this](bool bw) {
        // After the model switches mode, the heading background box is refilled from the model's
        // ColHdgBack and the font samples are redrawn, which also recounts.
        if (fShowing)
            return;
        fModel.SetBlackAndWhite(bw);
        cbxColHdg->SetColor(fModel.Settings().ColHdgBack);
        ShowFonts();
    });

    // Orientation
    auto *orientation = new QGroupBox(tr(" Orientation "));
    rbPortrait = new QRadioButton(tr("Portrait"));
    rbLandscape = new QRadioButton(tr("Landscape"));
    auto *ol = new QVBoxLayout(orientation);
    ol->addWidget(rbPortrait);
    ol->addWidget(rbLandscape);
    // Another sheet shape or printer lays the report out again.
    connect(rbPortrait, &QRadioButton::toggled, this, [this] { Recount(); });
    connect(cbxPrinters, &QComboBox::currentIndexChanged, this, [this] { Recount(); });

    auto *lower = new QHBoxLayout;
    lower->addWidget(color);
    lower->addWidget(orientation);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(printerRow);
    layout->addWidget(margins);
    layout->addWidget(what);
    layout->addLayout(lower);
    layout->addStretch(1);
}

void TPrintDialogForm::BuildAdvancedTab(QWidget *page)
{
    // Clicking either sample runs ChangeFont for that font.
    auto *fonts = new QGroupBox(tr(" Fonts (click to change) "));
    lbMainFont = new tFontSample;
    lbMainFont->setToolTip(tr("Click to Change the main print font."));
    lbColHdg = new tFontSample;
    lbColHdg->setToolTip(tr("Click to change the Column heading font."));
    cbxColHdg = new tColorBox;
    cbxColHdg->setToolTip(tr("Click to change the column heading background."));
    auto *fl = new QFormLayout(fonts);
    fl->addRow(tr("Print Font:"), lbMainFont);
    fl->addRow(tr("Column Headings:"), lbColHdg);
    fl->addRow(tr("Background:"), cbxColHdg);
    connect(lbMainFont, &tFontSample::Clicked, this, [this] { ChangeFont(true); });
    connect(lbColHdg, &tFontSample::Clicked, this, [this] { ChangeFont(false); });
    connect(cbxColHdg, &tColorBox::ColorChanged, this, [this](tColorValue c) {
        // The chosen background goes straight into the settings; ShowFonts repaints the heading
        // sample on it and recounts.
        fModel.Settings().ColHdgBack = c;
        ShowFonts();
    });

    auto *misc = new QGroupBox(tr(" Miscellaneous Settings"));
    cbHdgLines = new QCheckBox(tr("Heading Gridlines"));
    cbVertLines = new QCheckBox(tr("Vertical Gridlines"));
    cbHorzLines = new QCheckBox(tr("Horizontal Gridlines"));
    cbLinesAround = new QCheckBox(tr("Lines Around Page"));
    auto *ml = new QVBoxLayout(misc);
    for (QCheckBox *cb : {cbHdgLines, cbVertLines, cbHorzLines, cbLinesAround})
        ml->addWidget(cb);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fonts);
    layout->addWidget(misc);
    layout->addStretch(1);
}

void TPrintDialogForm::SetPreview(tPreview preview)
{
    fPreview = std::move(preview);
    // An empty callback hides the Preview button again.
    btnPreview->setVisible(bool(fPreview));
}

void TPrintDialogForm::ShowSettings()
{
    // fShowing stays set while widgets are filled, so their toggled handlers return early and any
    // Recount does nothing. Margins and fonts are shown after it is cleared, so one pass recounts.
    fShowing = true;
    const tPrintSettings &s = fModel.Settings();
    SelectPrinter(s.PrinterID);
    cbAllEqual->setChecked(fModel.AllMarginsEqual());
    (s.Inches ? rbInches : rbCentimeters)->setChecked(true);
    (s.ForceBW ? rbBlackWhite : rbColor)->setChecked(true);
    (s.Portrait ? rbPortrait : rbLandscape)->setChecked(true);
    cbHdgLines->setChecked(s.HdgLines);
    cbVertLines->setChecked(s.VertLines);
    // HorzLines is a count; any positive value shows as checked.
    cbHorzLines->setChecked(s.HorzLines > 0);
    cbLinesAround->setChecked(s.LinesAround);
    cbxColHdg->SetColor(s.ColHdgBack);
    fShowing = false;
    // The state of "All Margins Equal" applies as on a click.
    fModel.SetAllMarginsEqual(fModel.AllMarginsEqual(), fModel.MarginEditText(mLeft));
    ShowMargins();
    ShowFonts();
}

void TPrintDialogForm::ShowMargins()
{
    // The unit radio is set again here under fShowing, so its handler does not call SetUnit a
    // second time. Recount runs only after fShowing is cleared.
    fShowing = true;
    edLeft->setText(fModel.MarginEditText(mLeft));
    edRight->setText(fModel.MarginEditText(mRight));
    edTop->setText(fModel.MarginEditText(mTop));
    edbottom->setText(fModel.MarginEditText(mBottom));
    (fModel.Settings().Inches ? rbInches : rbCentimeters)->setChecked(true);
    UpdateMarginEdits();
    fShowing = false;
    Recount();
}

void TPrintDialogForm::UpdateMarginEdits()
{
    const bool separate = !fModel.AllMarginsEqual();
    edRight->setEnabled(separate);
    edTop->setEnabled(separate);
    edbottom->setEnabled(separate);
}

void TPrintDialogForm::ShowFonts()
{
    const tPrintSettings &s = fModel.Settings();
    // The main font is shown on white (0x00FFFFFF), the heading font on its chosen background.
    lbMainFont->Show(s.MainFont, 0x00FFFFFF);
    lbColHdg->Show(s.ColHdgFont, s.ColHdgBack);
    Recount();
}

void TPrintDialogForm::ReadMarginEdits()
{
    // The left text is always stored. With equal margins, LeftMarginEdited is also called and the
    // disabled edits are ignored; otherwise each of the other three is stored.
    fModel.SetMarginText(mLeft, edLeft->text());
    if (fModel.AllMarginsEqual()) {
        fModel.LeftMarginEdited(edLeft->text());
    } else {
        fModel.SetMarginText(mRight, edRight->text());
        fModel.SetMarginText(mTop, edTop->text());
        fModel.SetMarginText(mBottom, edbottom->text());
    }
}

void TPrintDialogForm::ReadEditsIntoModel()
{
    // Copies every widget into the model, page range last. Setup, Recount, Preview and Print all
    // call this first, so the model's result matches the screen.
    ReadMarginEdits();
    tPrintSettings &s = fModel.Settings();
    s.PrinterID = ChosenPrinter();
    s.Inches = rbInches->isChecked();
    s.ForceBW = rbBlackWhite->isChecked();
    s.Portrait = rbPortrait->isChecked();
    s.ColHdgBack = cbxColHdg->Color();
    s.HdgLines = cbHdgLines->isChecked();
    s.VertLines = cbVertLines->isChecked();
    s.LinesAround = cbLinesAround->isChecked();
    // A checked box keeps a stored positive count, so printing with the defaults stores nothing.
    s.HorzLines = cbHorzLines->isChecked() ? (s.HorzLines > 0 ? s.HorzLines : 1) : 0;
    fModel.SetPageRange(rbPages->isChecked(), edStart->text(), edStop->text());
}

void TPrintDialogForm::SelectPrinter(const QString &name)
{
    // An empty name stands for the system's current printer. A name missing from the list makes
    // findData return -1, which leaves no entry selected; ChosenPrinter then falls back to the
    // current printer.
    const QString wanted = name.isEmpty() ? CurrentPrinterName() : name;
    cbxPrinters->setCurrentIndex(cbxPrinters->findData(wanted));
}

QString TPrintDialogForm::ChosenPrinter() const
{
    // No entry selected: the job goes to the system's default printer.
    return cbxPrinters->currentIndex() >= 0 ? cbxPrinters->currentData().toString() : CurrentPrinterName();
}

void TPrintDialogForm::Setup()
{
    // The model's settings are applied to a QPrinter for the system dialog, with page ranges
    // turned off. Cancel leaves everything unchanged.
    ReadEditsIntoModel();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, fModel.Settings(), fTitle);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Printer Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    tPrintSettings &s = fModel.Settings();
    // PDF output is stored under kPdfPrinterName together with its file name; any other printer is
    // stored by its name. The orientation is read back in both cases.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        s.PrinterID = kPdfPrinterName;
        s.OutputFile = printer.outputFileName();
    } else {
        s.PrinterID = printer.printerName();
    }
    s.Portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    // The widgets are updated under fShowing, so their handlers stay quiet, and the single Recount
    // afterwards covers the change.
    fShowing = true;
    SelectPrinter(s.PrinterID);
    (s.Portrait ? rbPortrait : rbLandscape)->setChecked(true);
    fShowing = false;
    Recount();
}

void TPrintDialogForm::ChangeFont(bool main)
{
    tPrintSettings &s = fModel.Settings();
    // A reference into the model's settings, so a chosen font replaces the stored one in place;
    // cancelling the chooser leaves it untouched.
    tFontRec &font = main ? s.MainFont : s.ColHdgFont;
    if (const std::optional<tFontRec> chosen = fChooseFont(this, font)) {
        font = *chosen;
        ShowFonts();
    }
}

void TPrintDialogForm::SetPageCounter(tPageCounter counter)
{
    // The new counter is used at once, so the count on the button reflects the current settings.
    fCountPages = std::move(counter);
    Recount();
}

void TPrintDialogForm::Recount()
{
    // Returns early without a counter, while widgets are being filled, or before the general tab
    // has built rbEntire.
    if (!fCountPages || fShowing || !rbEntire)
        return;
    ReadEditsIntoModel();
    fModel.SetPageCount(fCountPages(fModel.Result()));
    // The count is formatted for the locale, with 1 getting the singular text; 1234 shows as
    // "1,234" in an English locale.
    const QString count = QLocale().toString(fModel.PageCount());
    rbEntire->setText(fModel.PageCount() == 1 ? tr("Entire Document (1 page)")
                                              : tr("Entire Document (%1 pages)").arg(count));
    // edStop follows the count only while "Entire Document" is selected, so a typed range is kept.
    if (!rbPages->isChecked())
        edStop->setText(QString::number(fModel.PageCount()));
}

void TPrintDialogForm::Preview()
{
    if (!fPreview)
        return;
    ReadEditsIntoModel();
    // The edits are refilled from the model after reading, then the preview callback gets the
    // result settings and this dialog as parent.
    ShowMargins();
    fPreview(fModel.Result(), this);
}

bool TPrintDialogForm::PressPrint()
{
    ReadEditsIntoModel();
    ShowMargins();
    tPrintSettings result = fModel.Result();

    if (result.PrinterID == kPdfPrinterName) {
        // The file dialog starts from the previous output file or a path built from the title. A
        // cancelled dialog returns false and keeps this dialog open.
        const QString file = fChooseFile(this, SuggestedPdfPath(fTitle, result.OutputFile));
        if (file.isEmpty())
            return false;
        result.OutputFile = file;
        // The chosen file is kept in the model even when it cannot be written, so the next attempt
        // suggests it again.
        fModel.Settings().OutputFile = file;
        if (!CanWriteFile(file)) {
            QMessageBox::warning(this, windowTitle(), tr("The file \"%1\" cannot be written.").arg(file));
            return false;
        }
    } else {
        // Qt's print engines cannot abort a started job (it would go out as a blank page), so
        // the printer is checked by its state instead.
        const QPrinterInfo info = QPrinterInfo::printerInfo(result.PrinterID);
        // A printer unknown to Qt or reporting an error state stops the print, and the dialog
        // stays open.
        if (info.isNull() || info.state() == QPrinter::Error) {
            QMessageBox::warning(this, windowTitle(), tr("The printer \"%1\" cannot print now.").arg(result.PrinterID));
            return false;
        }
    }

    QPrinter printer(QPrinter::HighResolution);
    tPrintSupport job;
    // A job is begun on a fresh printer with no image; failure is reported as margins that leave
    // no room, and the dialog stays open. Only on success do fResult and accept follow.
    if (!BeginPrintJob(job, printer, result, fTitle, QImage(), DefaultPrnHdgFont(), DefaultPrnTitleFont())) {
        QMessageBox::warning(this, windowTitle(), tr("The margins leave no room to print on the page."));
        return false;
    }
    fResult = result;
    accept();
    return true;
}

bool ShowPrintDialog(const TPrintDialogForm::tPageCounter &counter, int helpContext, tPrintSettings &settings,
                     const QString &title, QWidget *parent, const TPrintDialogForm::tPreview &preview)
{
    // The dialog starts with one page, and the counter supplies the real count. The wait cursor
    // covers that first count, which SetPageCounter runs at once. The caller's settings change
    // only on acceptance.
    TPrintDialogForm dialog(1, helpContext, settings, title, parent);
    if (preview)
        dialog.SetPreview(preview);
    if (counter) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        dialog.SetPageCounter(counter);
        QGuiApplication::restoreOverrideCursor();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.Result();
    return true;
}

bool ShowPrintDialog(int pageCount, int helpContext, tPrintSettings &settings, const QString &title, QWidget *parent,
                     const TPrintDialogForm::tPreview &preview)
{
    // Same as above but with a fixed page count and no counting.
    TPrintDialogForm dialog(pageCount, helpContext, settings, title, parent);
    if (preview)
        dialog.SetPreview(preview);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.Result();
    return true;
}
