#include "ui/exportform.h"

#include "base/davutils_numbers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QCheckBox *Box(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setToolTip(hint);
    return box;
}

// Right-aligned, digits only (backspace and the cursor keys work as ever).
QLineEdit *NumberEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edit));
    edit->setMaxLength(5);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    return edit;
}

} // namespace

TExportForm::TExportForm(const tExportRules &rules, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Export Wheel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Adjust these settings to control the layout of the exported text file."), this));

    cbPageHeadings = Box(tr("Include Page Headings on each page."),
                         tr("Print heading information on each page - based on lines per page below."), this);
    cbYourNrs = Box(tr("Include Your Numbers on First page."),
                    tr("Print the numbers used in this wheel on the first page below the heading."), this);
    cbPageFooters = Box(tr("Include Form Feed Code at end of each page."),
                        tr("This will cause a form feed code to be inserted in the document whenever the line "
                           "count matches the Lines Per Page setting below. On some printers this will cause "
                           "the current page to be ejected and a new page started."),
                        this);
    cbMultiColumn = Box(tr("Include Multiple Combinations on each line."),
                        tr("Will include as many columns as will fit based on the Maximum Line Length setting "
                           "below. Would be best if you intend to print the document."),
                        this);
    cbLineNumbers =
        Box(tr("Include Combination Numbers."), tr("Each combination would be preceded by its numeric index."), this);
    cbSums = Box(tr("Include Combination Sums."),
                 tr("The sum of the numbers in each combination will show in parentheses at the right of "
                    "each combination."),
                 this);
    cbNotepad = Box(tr("Show the exported text in the text editor"),
                    tr("Opens the finished file in the desktop's text editor."), this);
    for (QCheckBox *box : {cbPageHeadings, cbYourNrs, cbPageFooters, cbMultiColumn, cbLineNumbers, cbSums, cbNotepad})
        layout->addWidget(box);

    auto *separators = new QGroupBox(tr("Separate numbers in each combination with a:"), this);
    auto *sepRow = new QHBoxLayout(separators);
    rbComma = new QRadioButton(tr("Comma"), separators);
    rbDash = new QRadioButton(tr("Dash"), separators);
    rbSpace = new QRadioButton(tr("Space"), separators);
    rbTab = new QRadioButton(tr("Tab"), separators);
    for (QRadioButton *rb : {rbComma, rbDash, rbSpace, rbTab})
        sepRow->addWidget(rb);
    layout->addWidget(separators);

    // LF is this system's own; CR LF is for the file read on Windows.
    auto *lineEnds = new QGroupBox(tr("End each line with:"), this);
    auto *endRow = new QHBoxLayout(lineEnds);
    rbLf = new QRadioButton(tr("LF (Linux, macOS)"), lineEnds);
    rbCrlf = new QRadioButton(tr("CR LF (Windows)"), lineEnds);
    rbCrlf->setToolTip(tr("For a file that is read or printed on Windows."));
    endRow->addWidget(rbLf);
    endRow->addWidget(rbCrlf);
    endRow->addStretch();
    layout->addWidget(lineEnds);

    auto *numbers = new QFormLayout;
    lbPageWide = new QLabel(tr("Maximum Line Length (characters):"), this);
    lbPageWide->setToolTip(tr("This is ignored unless Multiple Combinations is checked above."));
    lbMargin = new QLabel(tr("Left margin/Indent (spaces):"), this);
    lbMargin->setToolTip(tr("This many spaces will be inserted at the start of each line. If printing multiple "
                            "columns per line, this number of spaces would be subtracted from the Maximum "
                            "Line Length setting before calculating how many columns will fit on each line."));
    lbLines = new QLabel(tr("Lines Per Page:"), this);
    lbLines->setToolTip(tr("This is ignored if Page Headings and Form Feed are both unchecked. If set to zero, "
                           "page headings will only be included on the first page."));
    edPageWide = NumberEdit(this);
    edMargin = NumberEdit(this);
    edLines = NumberEdit(this);
    edPageWide->setObjectName(QStringLiteral("edPageWide"));
    edMargin->setObjectName(QStringLiteral("edMargin"));
    edLines->setObjectName(QStringLiteral("edLines"));
    numbers->addRow(lbPageWide, edPageWide);
    numbers->addRow(lbMargin, edMargin);
    numbers->addRow(lbLines, edLines);
    layout->addLayout(numbers);

    btnDefault = new QPushButton(tr("Default"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnExport = new QPushButton(tr("Export"), this);
    btnExport->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnDefault, &QPushButton::clicked, this, [this] { ShowRules(tExportRules{}); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExport, &QPushButton::clicked, this, &QDialog::accept);
    // Numbers on the first page go under its heading.
    connect(cbYourNrs, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbPageHeadings->setChecked(true);
    });
    for (QCheckBox *box : {cbPageHeadings, cbPageFooters, cbMultiColumn})
        connect(box, &QCheckBox::toggled, this, &TExportForm::UpdateEnabling);

    ShowRules(rules);
}

void TExportForm::ShowRules(const tExportRules &rules)
{
    cbPageHeadings->setChecked(rules.Has(tExportRules::PageHeadings));
    cbYourNrs->setChecked(rules.Has(tExportRules::YourNrs));
    cbPageFooters->setChecked(rules.Has(tExportRules::PageFooters));
    cbMultiColumn->setChecked(rules.Has(tExportRules::MultiColumn));
    cbLineNumbers->setChecked(rules.Has(tExportRules::LineNumbers));
    cbSums->setChecked(rules.Has(tExportRules::Sums));
    cbNotepad->setChecked(rules.Has(tExportRules::Notepad));
    QRadioButton *const seps[] = {rbComma, rbDash, rbSpace, rbTab};
    seps[rules.Sep <= tExportRules::Tab ? rules.Sep : 0]->setChecked(true);
    (rules.Has(tExportRules::Crlf) ? rbCrlf : rbLf)->setChecked(true);
    edPageWide->setText(QString::number(rules.Width));
    edMargin->setText(QString::number(rules.Margin));
    edLines->setText(QString::number(rules.LinesPerPage));
    UpdateEnabling();
}

tExportRules TExportForm::Rules() const
{
    tExportRules r;
    r.Flags = 0;
    r.Set(tExportRules::PageHeadings, cbPageHeadings->isChecked());
    r.Set(tExportRules::YourNrs, cbYourNrs->isChecked());
    r.Set(tExportRules::PageFooters, cbPageFooters->isChecked());
    r.Set(tExportRules::MultiColumn, cbMultiColumn->isChecked());
    r.Set(tExportRules::LineNumbers, cbLineNumbers->isChecked());
    r.Set(tExportRules::Sums, cbSums->isChecked());
    r.Set(tExportRules::Notepad, cbNotepad->isChecked());
    r.Set(tExportRules::Crlf, rbCrlf->isChecked());
    r.Sep = rbDash->isChecked()    ? tExportRules::Dash
            : rbSpace->isChecked() ? tExportRules::Space
            : rbTab->isChecked()   ? tExportRules::Tab
                                   : tExportRules::Comma;
    r.Width = StrToIntLoose(edPageWide->text());
    if (r.Width == 0)
        r.Width = 80;
    r.Margin = StrToIntLoose(edMargin->text());
    r.LinesPerPage = StrToIntLoose(edLines->text());
    return r;
}

void TExportForm::UpdateEnabling()
{
    const bool paged = cbPageHeadings->isChecked() || cbPageFooters->isChecked();
    lbLines->setEnabled(paged);
    edLines->setEnabled(paged);
    cbYourNrs->setEnabled(cbPageHeadings->isChecked());
    lbPageWide->setEnabled(cbMultiColumn->isChecked());
    edPageWide->setEnabled(cbMultiColumn->isChecked());
}

bool EditExportRules(tExportRules &rules, QWidget *parent)
{
    TExportForm form(rules, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    rules = form.Rules();
    return true;
}
