#pragma once
// "Import Results…": results files (CSV or text, in the importer's own layouts or a form the
// games file describes) read against a history file. The window lists what an import would do,
// the new drawings, the drawings the history already holds and the faulty rows with their lines
// and reasons, and writes the history only when it keeps every drawing it holds.

#include "history/historyedit.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

class TImportResultsForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10970;

    TImportResultsForm(const QString &historyPath, const QList<tResultsFormat> &forms, QWidget *parent = nullptr);

    bool IsLoaded() const { return fLoaded; }
    const QString &LoadError() const { return fLoadError; }
    // Reads the files and shows what importing them would do.
    void ReadFiles(const QStringList &paths);
    // Asks for files (a file dialog, or what tests install) and reads them.
    void ChooseFiles();
    const tHistoryEdit::tPlan &Plan() const { return fPlan; }
    const tResultsReading &Reading() const { return fReading; }
    // What "Add" does: true when the history was written (the window then closes).
    bool ImportNow();

    // --- parts, for tests ---
    QTreeWidget *List() const { return fList; }
    QLabel *SummaryLabel() const { return lbSummary; }
    QPushButton *ImportButton() const { return btnImport; }
    QPushButton *ChooseButton() const { return btnChoose; }

private:
    void ShowPlan();

    tHistoryEdit fEdit;
    QList<tResultsFormat> fForms;
    bool fLoaded = false;
    QString fLoadError;
    QStringList fFiles;
    tResultsReading fReading;
    tHistoryEdit::tPlan fPlan;

    QLabel *lbHistory = nullptr;
    QLabel *lbSummary = nullptr;
    QTreeWidget *fList = nullptr;
    QPushButton *btnChoose = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnCancel = nullptr;
};

// Runs the window modally for a history file; files given are read at once, otherwise the
// player is asked for them. True when drawings were added.
bool ImportResultsIntoHistory(const QString &historyPath, QWidget *parent = nullptr, const QStringList &files = {});

// The file dialog of "Choose Files" (parent, starting folder → chosen files, empty when
// cancelled) and how the window is run (exec() by default); tests install their own.
using tResultsFileChooser = std::function<QStringList(QWidget *parent, const QString &start)>;
tResultsFileChooser SetResultsFileChooser(tResultsFileChooser chooser);
using tImportResultsRunner = std::function<void(TImportResultsForm &form)>;
tImportResultsRunner SetImportResultsRunner(tImportResultsRunner runner);
