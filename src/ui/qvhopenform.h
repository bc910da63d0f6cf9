#pragma once
// The history chooser: the catalogue of a history folder as a tree (region, state or country,
// game), type-to-find, the favourites bar, and the commands that refresh the catalogue, delete a
// history file, change the folder and run the updater. It hands back the chosen file and the
// state code it was chosen under. The tree, the search and the texts live in
// history/historyfind.h; this window only shows them and forwards input.

#include "history/historyfind.h"
#include "online/updater.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLocale>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeView;
class TBaseData;
class TQvhList2;
class tConfigdata;
class tFavorites;
class tStateAbbrev;

// What the chooser is opened with.
struct tChooserRequest {
    QString CurrentFile;   // the current history file, or the history folder when there is none
    QString StateCode;     // the state code it was chosen under
    bool AllGames = false; // list games of any draw size
    QString UpdaterPath;   // the updater program (its settings file lies beside it)
    QString Extra;         // handed to the abbreviation table, which ignores it
    tUpdaterEnvironment UpdaterEnvironment;
    TBaseData *Settings = nullptr; // hints, help and the date format; may be null
    QString ProgramPath;           // where the abbreviation table is looked for (empty: this program)
    QString ProgramName;           // decides the smallest draw size listed (empty: this program)
};

// The tree of the catalogue for a view; every cell is computed when asked for.
class tChooserTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    explicit tChooserTreeModel(QObject *parent = nullptr);

    // Shows the tree of list (null: nothing).
    void Reset(const TQvhList2 *list, const QString &currentBaseName, const QString &stateCode);
    void SetDateFormat(const QString &format) { fDateFormat = format; }

    const tChooserTree &Tree() const { return fTree; }
    const TQvhList2 *Catalogue() const { return fList; }
    QModelIndex IndexOfNode(int node, int column = 0) const;
    // The node of an index, −1 for none.
    int NodeOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    tChooserTree fTree;
    const TQvhList2 *fList = nullptr;
    QString fDateFormat;
    QLocale fLocale;
};

class TQvhOpenForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10900;

    explicit TQvhOpenForm(const tChooserRequest &request, QWidget *parent = nullptr);
    ~TQvhOpenForm() override;

    // Reads the updater's settings, makes the favourites bar and, for a folder without history
    // files, runs the updater at once.
    void Initialise();
    // Builds the catalogue and the tree for the folder of the form and focuses the game of
    // filePath listed under stateCode.
    void BuildTree(const QString &filePath, const QString &stateCode);

    // --- commands ---
    void Choose();
    void AddToFavorites();
    void Refresh();
    void DeleteFile();
    void ChangeFolder();
    // "Add Drawing…" and "Import Results…" on the focused game's history; the tree is then
    // refreshed.
    void AddDrawingToFocused();
    void ImportResultsToFocused();
    // Runs the updater; true when it ran and ended (the tree is then refreshed).
    bool RunUpdaterCommand();
    // Focuses a game node, the ninth visible row where possible.
    void FocusNode(int node);

    // --- state ---
    const QString &Folder() const { return fFolder; }
    const QString &ResultText() const { return fResult; }
    bool ResultTaken() const { return fTaken; }
    bool OnlyFavorites() const { return fOnlyFavorites; }
    const QString &UpdaterSettingsText() const { return fUpdaterText; }
    const tTypeToFind &Search() const { return fSearch; }
    // The node focused in the tree, −1 for none.
    int FocusedNode() const;
    bool FocusedIsGame() const;

    // --- parts, for tests ---
    QTreeView *Tree() const { return vst1; }
    tChooserTreeModel *Model() const { return fModel; }
    QPushButton *SelectButton() const { return BtnOpen; }
    QPushButton *CancelButton() const { return btnCancel; }
    QLabel *SearchLabel() const { return lbSearch; }
    QLabel *SearchProgressLabel() const { return lbSearchProgress; }
    QWidget *FavoritesToolBar() const { return tbFavorites; }
    tFavorites *Favorites() const { return fFavorites.get(); }
    tStateAbbrev *Abbrev() const { return fAbbrev.get(); }
    TQvhList2 *Catalogue() const { return fCatalogue.get(); }
    QMenu *TreeMenu() const { return fTreeMenu; }
    QAction *RunUpdaterAction() const { return acRunUpdater; }
    QAction *DeleteFileAction() const { return acDeleteFile; }
    QAction *AddDrawingAction() const { return acAddDrawing; }
    QAction *ImportResultsAction() const { return acImportResults; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    bool PreviewKey(class QKeyEvent *event);
    void UpdateSelectButton(bool gameFocused);
    void UpdateSearchLabels();
    void FitColumns();
    void SyncFromUpdater();
    void FreeCatalogue();
    void ReadUpdaterSettings();
    // Throws the catalogue file away and builds the tree anew.
    void Rebuild();
    void TakeFavorite(const QString &result);
    std::vector<tFindCandidate> Candidates() const;
    int FocusedGameEntry() const;

    tChooserRequest fRequest;
    QString fFolder;
    QString fCurrentFile;
    QString fUpdaterText;
    QString fResult;
    bool fTaken = false;
    bool fOnlyFavorites = false;
    bool fFitPending = true;
    tTypeToFind fSearch;
    std::unique_ptr<tStateAbbrev> fAbbrev;
    std::unique_ptr<TQvhList2> fCatalogue;
    std::unique_ptr<tFavorites> fFavorites;

    QWidget *tbFavorites = nullptr;
    QTreeView *vst1 = nullptr;
    tChooserTreeModel *fModel = nullptr;
    QPushButton *BtnOpen = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *Button1 = nullptr;
    QToolButton *BtnNewDir = nullptr;
    QToolButton *BtnUpdater = nullptr;
    QLabel *lbChange = nullptr;
    QLabel *lbFolder = nullptr;
    QLabel *lbSearch = nullptr;
    QLabel *lbSearchProgress = nullptr;
    QMenu *fTreeMenu = nullptr;
    QAction *acOpen = nullptr;
    QAction *acAddFavorite = nullptr;
    QAction *acRefresh = nullptr;
    QAction *acDeleteFile = nullptr;
    QAction *acChangeFolder = nullptr;
    QAction *acAddDrawing = nullptr;
    QAction *acImportResults = nullptr;
    QAction *acRunUpdater = nullptr;
    QAction *acShowHints = nullptr;
    QAction *acExit = nullptr;
};

// Runs the chooser modally. result starts as request.CurrentFile; when the window ends with a
// choice (a game, "NO Lotto" or a favourite button) it becomes the window's result text,
// otherwise it stays. True when a choice was made.
bool OpenHistoryChooser(const tChooserRequest &request, QString &result, QWidget *parent = nullptr);

// The flow of a history box: reopens the history remembered for the stored pick size, runs the
// chooser from it and opens the chosen history (or closes it for "NO Lotto"); a changed state
// code is remembered. The caller then shows the history (ApplyPick and UpdateHistoryHint in the
// main window). True when the player made a choice.
bool OpenHistoryChooser(tConfigdata &config, QWidget *parent, const tUpdaterEnvironment &environment = {});

// How the chooser is run once built (form.exec() by default); tests install their own to work
// the window without a modal loop. An empty runner restores the default; the previous is returned.
using tChooserRunner = std::function<void(TQvhOpenForm &form)>;
tChooserRunner SetChooserRunner(tChooserRunner runner);

// The folder dialog of Change Folder (title, starting folder → chosen folder, empty when
// cancelled); tests install their own. Returns the previous one.
using tFolderBrowser = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
tFolderBrowser SetFolderBrowser(tFolderBrowser browser);
