#pragma once
// The history chooser's logic without its window: the three-level tree of a catalogue (region,
// state or country, game), type-to-find over the game nodes, the result text the chooser hands
// back and the texts of its questions. The window only shows these and forwards keys.

#include <QString>
#include <QStringList>
#include <vector>

class TQvhList2;
class QLocale;

namespace ChooserNodeType {
constexpr int Region = 0;
constexpr int State = 1;
constexpr int Game = 2;
} // namespace ChooserNodeType

struct tChooserNode {
    int Type = ChooserNodeType::Region;
    int CatalogueIndex = 0; // 1-based entry of the catalogue
    QString StateCode;      // lower case; empty for a region node
    int Parent = -1;        // node index, −1 for a region node
    int Row = 0;            // position under its parent
    std::vector<int> Children;
};

// Region → state → game, in catalogue order. Node indexes stay valid until the next Build.
class tChooserTree
{
public:
    // Builds the tree of every entry of list. The node to select is the game whose base name is
    // currentBaseName listed under stateCode; failing that, the game's own entry.
    void Build(const TQvhList2 &list, const QString &currentBaseName, const QString &stateCode);
    void Clear();

    const std::vector<tChooserNode> &Nodes() const { return fNodes; }
    const tChooserNode &Node(int i) const { return fNodes[size_t(i)]; }
    const std::vector<int> &Roots() const { return fRoots; }
    // Game nodes in tree order, for type-to-find.
    const std::vector<int> &Games() const { return fGames; }
    // −1 when the current game is not listed.
    int NodeToSelect() const { return fSelect; }
    // The longest display name, at least 40 characters.
    int LongestDisplayName() const { return fLongest; }

    // Column texts: 0 region, state name or display name; 1 base name; 2 drawing count with
    // thousands separators; 3 latest drawing in dateFormat (the locale's short format when
    // empty).
    static QString CellText(const TQvhList2 &list, const tChooserNode &node, int column, const QLocale &locale,
                            const QString &dateFormat = QString());

private:
    std::vector<tChooserNode> fNodes;
    std::vector<int> fRoots;
    std::vector<int> fGames;
    int fSelect = -1;
    int fLongest = 40;
};

// One game the player can find by typing: the state code it is listed under and its base name.
struct tFindCandidate {
    QString StateCode;
    QString BaseName;
};

// Type-to-find: letters and digits typed in the chooser find the first game whose state code
// followed by its base name, or whose base name alone, begins with the typed text. A digit that
// follows a letter gets a "0" before it (ny6 looks for ny06); a key that finds nothing starts the
// search over with that key alone, and when that finds nothing either the typed text is cleared.
class tTypeToFind
{
public:
    // The candidate to focus (index into candidates), or −1.
    int TypeKey(QChar key, const std::vector<tFindCandidate> &candidates);
    // Removes the last typed character (no new search).
    void Backspace();
    void Clear() { fTyped.clear(); }

    const QString &Typed() const { return fTyped; }
    // The search label: the typed text, or "Type Filename Letters" when nothing is typed.
    QString LabelText() const;
    // The label "Incremental Search Progress" shows while something is typed.
    bool ProgressShown() const { return !fTyped.isEmpty(); }

    static int Find(const QString &typed, const std::vector<tFindCandidate> &candidates);

private:
    QString fTyped;
};

// The chooser's result: folder + base name + ";" + state code.
QString ChooserResult(const QString &folder, const QString &baseName, const QString &stateCode);
// Splits a result at its last ";" into the history file path and the catalogue state code
// (lower case). A result without ";" is all path.
void SplitChooserResult(const QString &result, QString &path, QString &stateCode);

// The Select button: "Select" with its hint while a game is focused, else "NO Lotto".
QString SelectButtonCaption(bool gameFocused);
QString SelectButtonHint(bool gameFocused);

// Refusal of a chosen file that vanished after the catalogue was made (three lines).
QString MissingFileMessage();

// The question of Delete File.
QString DeleteFileTitle();
QString DeleteFileQuestion(const QString &baseName, bool isFavorite);

// The chooser's caption for a folder: "Select History File - " and the folder without its
// trailing "/".
QString ChooserCaption(const QString &folder);

// True when the folder holds at least one history file (".qvh" in any case).
bool FolderHoldsHistories(const QString &folder);
// The folder's history files, counting no further than limit. The updater starts at once when
// there is none, or only "pa0640.qvh".
QStringList HistoryFilesOf(const QString &folder, int limit);
bool FolderNeedsUpdater(const QString &folder);
