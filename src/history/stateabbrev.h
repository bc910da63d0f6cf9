#pragma once
// The state abbreviation table "abbrev.dat": lines "Code=Name" or "Code=Name;Other,Codes", where
// the other codes name the states a game of this code is also listed under (multi-state games).
// Keys are matched without regard to case.
//
// Where it lies: in the suite's shared layout beside the suite programs (the program's folder for
// the updater, else the parent of the program's folder); otherwise in the maker's folder under the
// user's data folder. When it is missing there, the copy bundled with the program is installed.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

constexpr qint64 kMaxAbbrevFileSize = 1024 * 1024;

class tStateAbbrev
{
public:
    // extra is accepted for the callers' sake and not used. programPath is the running program's
    // path; tests pass their own.
    explicit tStateAbbrev(const QString &extra = QString(), const QString &programPath = QString());
    ~tStateAbbrev();

    tStateAbbrev(const tStateAbbrev &) = delete;
    tStateAbbrev &operator=(const tStateAbbrev &) = delete;

    // The folder (with a trailing "/") that holds "abbrev.dat" and "qvCommon.ini" for a program.
    static QString AbbrevFolder(const QString &programPath);

    const QString &AbbrevPath() const { return fAbbrevPath; }
    const QString &CommonIniPath() const { return fCommonIniPath; }

    // The name for a code, cut before its first ";" (empty when the code is unknown).
    QString NameOfAbbreviation(const QString &code) const;
    // What follows the first ";" of the code's value (empty when there is none).
    QString OtherAbbreviations(const QString &code) const;

    // Raw access for the favourites, which once lived under the key "{favorites}".
    bool HasKey(const QString &key) const;
    QString Value(const QString &key) const;
    void RemoveKey(const QString &key);
    int Count() const { return int(fValues.size()); }

    // Replaces the table with the lines of text (for the constructor and for tests).
    void LoadText(const QByteArray &text);

    // --- favourites: one line per favourite, "base [CAPTION]<display name>{state}" ---
    // Run by the constructor: an old "{favorites}" key of the table moves into the list (saved at
    // once); otherwise the list is read from where the suite keeps it (favoritesstore.h).
    void LoadFavorites();
    // Writes the list where the suite keeps it and tells the other suite programs. The shared
    // file is tried up to five times, 100 ms apart; after the last failure the change stays in
    // memory only (false).
    bool SaveFavorites();
    // Appends a favourite (caption upper-cased, display name trimmed, state lower-cased) and saves.
    void AddFavoriteLine(const QString &baseName, const QString &caption, const QString &stateCode,
                         const QString &displayName);
    int FavoriteCount() const { return int(fFavorites.size()); }
    // 0-based; an index out of range reads empty.
    QString FavoriteBaseName(int i) const;
    QString FavoriteCaption(int i) const;
    QString FavoriteDisplayName(int i) const;
    QString FavoriteStateCode(int i) const;
    // The favourite of this base name, or −1.
    int FavoriteIndex(const QString &name) const;
    // Delete and save; nothing happens for an unknown index or name (reduced to its base name).
    void DeleteFavorite(int i);
    void DeleteFavoriteByName(const QString &name);
    // Replaces the caption of favourite i and saves.
    void SetFavoriteCaption(int i, const QString &caption);
    // Empties the list without saving.
    void ClearFavorites() { fFavorites.clear(); }
    // The base names joined by ",".
    QString FavoriteNameList() const;
    const QStringList &FavoriteLines() const { return fFavorites; }

private:
    void LoadFile();

    QString fAbbrevPath;
    QString fCommonIniPath;
    QHash<QString, QString> fValues; // key lower-cased → value
    QStringList fFavorites;
};

// Installs the bundled "abbrev.dat" as path when no file exists there. True when a file is there
// afterwards.
bool InstallDefaultAbbrev(const QString &path);

// The folder of the data bundled with the program (games file, abbreviations, draw results),
// with a trailing "/": $TESSARO_DATA_DIR, else "data" beside or above the program, else
// "<prefix>/share/tessaro" for a program in "<prefix>/bin", whichever holds "games.ini"; a program
// run from inside its own build tree falls back to the source tree's data folder. When none is
// found: "<prefix>/share/tessaro/", where an installed program's data belongs.
QString BundledDataFolder();
