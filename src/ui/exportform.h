#pragma once
// The "Export Wheel" dialog: the layout rules of a wheel's text export (core/textexport.h). Fields
// that a rule makes meaningless are disabled while it is off.

#include "core/textexport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TExportForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10590;

    explicit TExportForm(const tExportRules &rules, QWidget *parent = nullptr);

    // Shows rules in the boxes.
    void ShowRules(const tExportRules &rules);
    // What the boxes say (numbers read leniently).
    tExportRules Rules() const;

    QCheckBox *cbPageHeadings = nullptr, *cbYourNrs = nullptr, *cbPageFooters = nullptr, *cbMultiColumn = nullptr,
              *cbLineNumbers = nullptr, *cbSums = nullptr, *cbNotepad = nullptr;
    QRadioButton *rbComma = nullptr, *rbDash = nullptr, *rbSpace = nullptr, *rbTab = nullptr;
    QRadioButton *rbLf = nullptr, *rbCrlf = nullptr; // line ends
    QLabel *lbPageWide = nullptr, *lbMargin = nullptr, *lbLines = nullptr;
    QLineEdit *edPageWide = nullptr, *edMargin = nullptr, *edLines = nullptr;
    QPushButton *btnDefault = nullptr, *btnCancel = nullptr, *btnExport = nullptr;

private:
    void UpdateEnabling();
};

// Shows the dialog; true when "Export" was pressed, and only then are the rules changed.
bool EditExportRules(tExportRules &rules, QWidget *parent = nullptr);
