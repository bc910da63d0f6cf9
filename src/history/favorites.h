#pragma once
// Favourite games: the button bar's logic without its buttons, and the mirror of the list in the
// updater's "dereriv.ini", so that the updater fetches the favourite games first. The list itself
// is kept by tStateAbbrev; its lines and where it is stored are in favoritesstore.h.

#include "history/favoritesstore.h"

#include <QString>
#include <QStringList>

class tStateAbbrev;
class TQvhList2;

// Section and keys of the updater's settings file.
constexpr const char *kUpdaterSection = "qvhhttp";

// --- the button bar's logic ---
class tFavoriteList
{
public:
    explicit tFavoriteList(tStateAbbrev &abbrev, const QString &folder = QString());

    tStateAbbrev &Abbrev() const { return fAbbrev; }
    const QString &Folder() const { return fFolder; }
    void SetFolder(const QString &folder);

    // The history file of a favourite: a name with a folder makes that folder the favourites
    // folder; a bare name lies in the favourites folder. The file on disk is matched without
    // regard to case; the base name is lower case.
    QString FavoritePath(const QString &name);
    // Adds a favourite (caption: the short code, upper-cased). The message to show, formatted
    // with the base name, when the file is missing or already a favourite; empty when added.
    QString AddFavorite(const QString &fileName, const QString &displayName, const QString &shortCode,
                        const QString &stateCode);
    // Drops every favourite whose history file is missing (each drop is saved). True when any
    // was dropped.
    bool DropMissing();
    // What choosing favourite i hands back: its history file, ";" and its state code.
    QString ChoiceFor(int i);

private:
    tStateAbbrev &fAbbrev;
    QString fFolder;
};

// --- the updater's settings file ---
// The folder's "dereriv.ini" whole and lower-cased (empty when missing or unreadable).
QString UpdaterSettingsPath(const QString &historyFolder);
QString ReadUpdaterSettingsText(const QString &historyFolder);
// The text has a line "favorites=" (never its first line).
bool UpdaterListsFavorites(const QString &text);
// The comma list of that line, up to the end of the line; empty items dropped.
QStringList UpdaterFavoriteNames(const QString &text);
// The text has a line "onlyfavorites=1".
bool UpdaterOnlyFavorites(const QString &text);

// Takes the updater's favourites into the list (the list's messages are not shown): without a
// "favorites=" line the list is cleared; otherwise every listed game the catalogue holds is
// added with its catalogue short code, code and display name. Favourites the updater lacks stay.
// True when the list changed.
bool SyncFavoritesFromUpdater(tFavoriteList &favorites, const TQvhList2 &catalogue, const QString &updaterText);

// Writes the favourites' base names as "favorites" of [qvhhttp] in the folder's "dereriv.ini"
// when they differ (ignoring case) from what it holds. False when the file could not be read or
// written.
bool SyncFavoritesToUpdater(const QString &historyFolder, const tStateAbbrev &abbrev);

// Sets "qvhpath" of [qvhhttp] in the updater's settings file. False when it cannot be written.
bool SetUpdaterHistoryFolder(const QString &updaterIniPath, const QString &folder);
