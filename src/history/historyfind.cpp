#include "history/historyfind.h"
#include "base/datetext.h"

#include "base/davutils_files.h"
#include "history/qvhlist.h"

#include <QDir>
#include <QLocale>
#include <QCoreApplication>

void tChooserTree::Clear()
{
    fNodes.clear();
    fRoots.clear();
    fGames.clear();
    fSelect = -1;
    fLongest = 40;
}

void tChooserTree::Build(const TQvhList2 &list, const QString &currentBaseName, const QString &stateCode)
{
    Clear();
    const QString current = currentBaseName.toLower();
    const QString wantedState = stateCode.toLower();
    const int count = list.Count();
    fNodes.reserve(size_t(count) * 3 / 2 + 16);
    fGames.reserve(size_t(count));

    const auto add = [this](int type, int entry, const QString &state, int parent) {
        tChooserNode node;
        node.Type = type;
        node.CatalogueIndex = entry;
        node.StateCode = state;
        node.Parent = parent;
        const int index = int(fNodes.size());
        if (parent < 0) {
            node.Row = int(fRoots.size());
            fRoots.push_back(index);
        } else {
            node.Row = int(fNodes[size_t(parent)].Children.size());
            fNodes[size_t(parent)].Children.push_back(index);
        }
        fNodes.push_back(std::move(node));
        return index;
    };

    int region = -1;
    int state = -1;
    int ownEntry = -1; // the current game's own entry, when no node under the state code exists
    QString previousRegion;
    QString previousAbbrev;
    for (int i = 1; i <= count; ++i) {
        const QString regionText = list.RegionText(i);
        const QString abbrev = list.Abbreviation(i).toLower();
        bool newRegion = false;
        if (region < 0 || regionText != previousRegion) {
            region = add(ChooserNodeType::Region, i, QString(), -1);
            newRegion = true;
        }
        if (newRegion || state < 0 || abbrev != previousAbbrev)
            state = add(ChooserNodeType::State, i, abbrev, region);
        const int game = add(ChooserNodeType::Game, i, abbrev, state);
        fGames.push_back(game);
        previousRegion = regionText;
        previousAbbrev = abbrev;

        fLongest = std::max(fLongest, int(list.DisplayName(i).size()));
        if (!current.isEmpty() && fSelect < 0 && list.BaseName(i) == current) {
            if (abbrev == wantedState)
                fSelect = game;
            else if (ownEntry < 0 && list.IsPrimary(i))
                ownEntry = game;
        }
    }
    if (fSelect < 0)
        fSelect = ownEntry;
}

QString tChooserTree::CellText(const TQvhList2 &list, const tChooserNode &node, int column, const QLocale &locale,
                               const QString &dateFormat)
{
    const int i = node.CatalogueIndex;
    switch (node.Type) {
    case ChooserNodeType::Region:
        return column == 0 ? list.RegionText(i) : QString();
    case ChooserNodeType::State:
        return column == 0 ? list.StateName(i) : QString();
    default:
        break;
    }
    switch (column) {
    case 0:
        return list.DisplayName(i);
    case 1:
        return list.BaseName(i);
    case 2:
        return locale.toString(list.DrawingCount(i));
    case 3: {
        const QDate date = list.LastDrawDate(i);
        return dateFormat.isEmpty() ? ShortDateText(date, locale) : locale.toString(date, dateFormat);
    }
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------

int tTypeToFind::Find(const QString &typed, const std::vector<tFindCandidate> &candidates)
{
    if (typed.isEmpty())
        return -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const tFindCandidate &c = candidates[i];
        if (c.BaseName.startsWith(typed, Qt::CaseInsensitive))
            return int(i);
        // State code and base name as one text, without building it.
        const qsizetype codeLength = c.StateCode.size();
        if (typed.size() <= codeLength) {
            if (c.StateCode.startsWith(typed, Qt::CaseInsensitive) && !c.BaseName.isEmpty())
                return int(i);
        } else if (QStringView(typed).left(codeLength).compare(c.StateCode, Qt::CaseInsensitive) == 0
                   && c.BaseName.startsWith(QStringView(typed).mid(codeLength), Qt::CaseInsensitive)) {
            return int(i);
        }
    }
    return -1;
}

int tTypeToFind::TypeKey(QChar key, const std::vector<tFindCandidate> &candidates)
{
    if (key == QLatin1Char(' ')) {
        fTyped.clear();
        return -1;
    }
    if (!key.isLetterOrNumber())
        return -1;
    const QChar lower = key.toLower();
    if (key.isDigit() && !fTyped.isEmpty() && fTyped.back().isLetter())
        fTyped += QLatin1Char('0');
    fTyped += lower;
    int found = Find(fTyped, candidates);
    if (found >= 0)
        return found;
    fTyped = QString(lower);
    found = Find(fTyped, candidates);
    if (found < 0)
        fTyped.clear();
    return found;
}

void tTypeToFind::Backspace()
{
    if (!fTyped.isEmpty())
        fTyped.chop(1);
}

QString tTypeToFind::LabelText() const
{
    return fTyped.isEmpty() ? QCoreApplication::translate("tTypeToFind", "Type Filename Letters") : fTyped;
}

// ---------------------------------------------------------------------------------------------

QString ChooserResult(const QString &folder, const QString &baseName, const QString &stateCode)
{
    return IncludeBackslash(folder) + baseName + QLatin1Char(';') + stateCode;
}

void SplitChooserResult(const QString &result, QString &path, QString &stateCode)
{
    const qsizetype semicolon = result.lastIndexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        path = result;
        stateCode.clear();
        return;
    }
    path = result.left(semicolon);
    stateCode = result.mid(semicolon + 1).trimmed().toLower();
}

QString SelectButtonCaption(bool gameFocused)
{
    return gameFocused ? QCoreApplication::translate("Historyfind", "Select")
                       : QCoreApplication::translate("Historyfind", "NO Lotto");
}

QString SelectButtonHint(bool gameFocused)
{
    return gameFocused ? QCoreApplication::translate("Historyfind", "Click to Select this file")
                       : QCoreApplication::translate("Historyfind", "Click to set NO LOTTO SELECTED");
}

QString MissingFileMessage()
{
    return QCoreApplication::translate("Historyfind", "The history file for this favorite is missing.\n"
                                                      "Please select a different favorite or run\n"
                                                      "the updater to get the file back.");
}

QString DeleteFileTitle()
{
    return QCoreApplication::translate("Historyfind", "Verify File Deletion");
}

QString DeleteFileQuestion(const QString &baseName, bool isFavorite)
{
    QString text = QCoreApplication::translate(
                       "Historyfind", "Confirm deletion of file %1\n\nDeleted files can be recovered using Drawfetch.")
                       .arg(baseName);
    if (isFavorite)
        text += QCoreApplication::translate("Historyfind", "\n\nFavorites are removed when the file is deleted.");
    text += QCoreApplication::translate("Historyfind", "\n\nOK to delete file?");
    return text;
}

QString ChooserCaption(const QString &folder)
{
    return QCoreApplication::translate("Historyfind", "Select History File - ") + RemoveTrailingBackslashes(folder);
}

QStringList HistoryFilesOf(const QString &folder, int limit)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    // ".QVH" counts as well.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".qvh"), Qt::CaseInsensitive))
            continue;
        files << name;
        if (limit > 0 && files.size() >= limit)
            break;
    }
    return files;
}

bool FolderHoldsHistories(const QString &folder)
{
    return !HistoryFilesOf(folder, 1).isEmpty();
}

bool FolderNeedsUpdater(const QString &folder)
{
    const QStringList files = HistoryFilesOf(folder, 2);
    return files.isEmpty()
           || (files.size() == 1 && files[0].compare(QLatin1String("pa0640.qvh"), Qt::CaseInsensitive) == 0);
}
