#pragma once
// The saved wheels tab: the wheels of the saved-wheels store filtered by pick size, newest first,
// and the commands on one of them (open, describe, delete, export as text or as a binary wheel
// file), viewing an outside binary wheel file and printing the list.
//
// The model reads every cell from the store's index when it is drawn; it keeps only the store
// positions of the rows shown, so opening the tab on a full store costs one pass over the index.

#include "core/textexport.h"
#include "output/printlayout.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class tConfigdata;
class tFilteredWheel;
class tPickLabel;
class tSavedWheels;
class tWorker;

// The list as a table model and, for the printed index, as a print grid (heading row, then one
// row per wheel shown).
class tSavedWheelListModel : public QAbstractTableModel, public tPrintGrid
{
    Q_OBJECT
public:
    static constexpr int kAllPicks = 11;
    static constexpr int kColumns = 8;
    static constexpr int kMinGridRows = 20; // heading row included

    explicit tSavedWheelListModel(QObject *parent = nullptr);

    void SetStore(tSavedWheels *store);
    tSavedWheels *Store() const { return fStore; }
    // 3 … 10, or 11 for every pick size; rebuilds the rows.
    void SetPick(int pick);
    int Pick() const { return fPick; }
    // The rows again from the store, newest first.
    void Rebuild();
    // Store position of a row; -1 for a row beyond the wheels shown.
    int32_t EntryOfRow(int row) const;
    int ShownCount() const { return int(fShown.size()); }
    // Wheels of the store that the pick size filter hides.
    int HiddenCount() const;

    // "mm/dd/yy hh:nn am/pm" of a day number.
    static QString SavedTimeText(double dayNumber);
    static QString Heading(int column);
    static QString HeadingHint(int column);
    // The text each column's width is measured on.
    static QString WidthSample(int column);
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // tPrintGrid: the heading row and the wheels shown, no empty rows.
    int ColCount() const override { return kColumns; }
    int RowCount() const override { return ShownCount() + 1; }
    QString Cell(int col, int row) const override;

private:
    tSavedWheels *fStore = nullptr;
    int fPick = 6;
    std::vector<int32_t> fShown;
};

// The dialogs and programs the list opens; empty members use the real ones. Tests answer here.
struct tSavedWheelEnvironment {
    // The viewer and the picker of the make-wheel cycle: the next state (2 viewer, 1 picker, 0 end).
    std::function<int(tFilteredWheel &wheel)> View;
    std::function<int(tFilteredWheel &wheel)> Pick;
    // "Edit Description": false when cancelled.
    std::function<bool(const QString &caption, const QString &prompt, QString &text)> AskText;
    std::function<bool(tExportRules &rules)> EditRules;
    // Save and open dialogs: the chosen file or empty.
    std::function<QString(const QString &caption, const QString &suggested, const QString &filter)> SaveFile;
    std::function<QString(const QString &caption, const QString &folder, const QString &filter)> OpenFile;
};

class TSavedWheelList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10400;

    TSavedWheelList(tConfigdata *config, QWidget *parent = nullptr);

    // The settings object, once the main window has it.
    void SetConfig(tConfigdata *config) { fConfig = config; }
    // Called when the tab is shown: takes the settings' store and selects the pick size.
    void ShowSavedWheels(int pick);
    void SelectPick(int pick);
    int SelectedPick() const { return fModel->Pick(); }
    void SetEnvironment(const tSavedWheelEnvironment &environment) { fEnv = environment; }

    // Adds "Win Check" to the popup menu (after "Delete") and to the footer. The handler gets the
    // selected wheel loaded, marked saved and with the history named in braces opened.
    void SetWinCheck(std::function<void(tFilteredWheel &wheel)> handler);

    // The commands, on the selected row (nothing when it holds no wheel).
    void Open();
    void EditDescription();
    void Delete();
    // The text export runs on a worker (one at a time); exportFinished tells its end, after the
    // player was told. Deleting the list stops it and waits, leaving no file.
    void ExportText();
    bool Exporting() const;
    void ExportBinary();
    void ViewBinary();
    // Brings back the wheel deleted last (Ctrl+Z in the tab, "Undo Delete" in the popup), with
    // its saved time and description; deleted wheels can be brought back until the program
    // closes. False (with a message) when the store cannot take it.
    bool UndoDelete();
    int DeletedCount() const { return int(fDeleted.size()); }
    // Reads a binary wheel file and shows it in the viewer; false (with a message) when it
    // cannot be read.
    bool ViewBinaryFile(const QString &path);
    // Folder of binary wheel files: the common documents folder's "quorvex/".
    static QString BinaryFolder();

    tSavedWheelListModel *Model() const { return fModel; }
    QTableView *Grid() const { return sgrid; }
    QMenu *PopupMenu() const { return PopupMenu1; }
    tPickLabel *PickLabel(int pick) const;

    QAction *acOpen = nullptr, *acEditDescription = nullptr, *acDelete = nullptr, *acExport = nullptr,
            *acExportBinary = nullptr, *acViewBinary = nullptr, *acPrint = nullptr, *acWinCheck = nullptr,
            *acUndoDelete = nullptr;
    QAction *acOdds = nullptr; // the selected wheel's odds against a game
    QPushButton *btnOpen = nullptr, *btnDelete = nullptr, *btnWinCheck = nullptr;
    // "3 saved wheels of other pick sizes are hidden", empty when none are.
    QLabel *lbHidden = nullptr;

signals:
    // A pick label was chosen (3 … 10, or 11): the main window shows that pick size's index.
    void pickSelected(int pick);
    // "Print List of Saved Wheels": the main window prints the index of this tab.
    void printRequested();
    // A wheel's history was opened (its name in braces), or the viewer may have changed it.
    void historyChanged();
    // A binary wheel file was read and shown (File › Recent Wheels keeps it).
    void wheelFileOpened(const QString &path);
    // The text export has ended (done, cancelled or failed).
    void exportFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int32_t SelectedEntry() const;
    // A wheel built from entry i's definition and loaded; false (with a message) when unreadable.
    // The selected row's wheel read from the store (entry set to its position); null, with a
    // message when it cannot be read back, or when no row is selected.
    std::unique_ptr<tFilteredWheel> LoadSelected(int32_t &entry);
    // The history named in braces in the reference; with storeState, LastState follows it.
    void OpenHistoryOf(const tFilteredWheel &wheel, bool storeState);
    void RunFromViewer(tFilteredWheel &wheel);
    void LayoutHeader();
    void SetColumnWidths();

    tConfigdata *fConfig;
    tSavedWheelEnvironment fEnv;
    tWorker *fExportWorker = nullptr; // made first, so it ends before anything else goes
    tSavedWheelListModel *fModel = nullptr;
    std::function<void(tFilteredWheel &wheel)> fWinCheck;
    // Wheels deleted in this run, the last one last, each with its saved time.
    std::vector<std::pair<std::unique_ptr<tFilteredWheel>, double>> fDeleted;
    void UpdateUndo();
    QWidget *pnHeader = nullptr;
    QLabel *lbTitle = nullptr;
    std::array<tPickLabel *, 9> fPickLabels{};
    QTableView *sgrid = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QWidget *pnFooter = nullptr;
};
