#pragma once
// Files and folders: paths, folder checks, sizes and dates, shared opening, whole-file reading
// and writing, standard folders and file versions.
//
// Texts are QString; positions returned to callers are 1-based (0 = not found), as the rest
// of the program counts them. None of these routines throws on bad input.

#include "base/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cstdint>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Files and folders ("/" is the folder separator; the "Backslash" names keep the callers' words)
// ---------------------------------------------------------------------------------------------

// The file name without its folder, lower-cased, cut before its first ".": a file named
// Ohio.Pick3.qvh gives "ohio".
QString BaseNameLower(const QString &path);

// Empty stays empty; otherwise ends in exactly one "/" (a run of them becomes one).
QString IncludeBackslash(const QString &folder);

// Removes every trailing "/", except that the root folder "/" stays itself.
QString RemoveTrailingBackslashes(const QString &text);

// Appends c unless text already ends with it; an empty text stays empty.
void AppendCharIfMissing(QChar c, QString &text);

// Trailing "/" removed, then the folder part with its trailing "/" ("" for a bare name).
QString ParentFolder(const QString &path);

// A path not ending in "/" is reduced to its folder part; true when that folder exists.
bool FolderOfPathExists(const QString &path);

// A relative folder is taken from the current folder. Creates the folder with all missing
// parents; on success writes the absolute form back and returns true. false for an empty text.
bool EnsureFolder(QString &folder);

// True when the folder exists and holds no entry.
bool FolderIsEmpty(const QString &folder);

// A path, or a folder followed by a name pattern with "*" and "?" (any case): true when at least
// one file or folder matches.
bool MatchExists(const QString &pathOrPattern);

// Size of the first match (names in order); −1 when nothing matches.
int64_t FileSize64(const QString &pathOrPattern);

// The file's modification time; invalid when the file is missing.
QDateTime FileDateTime(const QString &path);

// How other programs of the suite may share a file this one opens. Sharing is kept through
// advisory locks (flock), which every program of the suite takes the same way.
enum class ShareMode {
    DenyNone,  // no lock
    DenyWrite, // a shared lock: others may read, none may hold it exclusively
    Exclusive, // an exclusive lock: nobody else may open it with a lock
};
enum class StreamMode { Create, Read, Write, ReadWrite };

// True when the file exists and cannot be opened for reading and writing with no sharing (no
// permission, or another holder's lock).
bool FileIsLocked(const QString &path);

// Create mode always creates (or empties) the file; otherwise nothing (no failure) when the
// file is missing or cannot be opened with the given mode and sharing. The lock lasts as long as
// the returned file stays open.
std::unique_ptr<QFile> OpenStreamIfFree(const QString &path, StreamMode mode, ShareMode share);

// An empty text deletes the file. Otherwise the file is replaced whole by the text (through a
// temporary file). A file that cannot be created fails as CannotOpen and changes nothing; a
// failed write keeps the old file and fails with "DavUtils: Savestring: <path>" and
// "Failed to write with error code=<errno> (<reason>)" on two lines.
tResult<void> Savestring(const QString &path, QByteArrayView text);

// Writes the text (replacing the file) and stamps fileDate as its modification time; true when
// every byte was written. An empty text writes nothing and gives false.
bool SavestringDated(const QString &path, QByteArrayView text, const QDateTime &fileDate);

// The whole file; empty when it is missing, unreadable or larger than maxBytes.
constexpr qint64 kLoadstringLimit = qint64(64) << 20;
QByteArray Loadstring(const QString &path, qint64 maxBytes = kLoadstringLimit);


// A standard folder of the user's desktop, without trailing "/"; empty when unavailable.
QString SpecialFolderPath(QStandardPaths::StandardLocation location);

// The install prefix the program runs from (/usr/local, /opt or /usr), else /opt; no trailing "/".
QString ProgramFilesFolder();

// CommonDocumentsFolder (the user's data folder, ending in "/") is declared in
// app/settingspath.h beside the other program folders.

// True when path is the suite menu program itself ("vadaro"), or lies under an "/mt/" folder
// whose parent holds that program.
bool IsSuiteMenuPath(const QString &path);


// For this program's own file: its version, as ProgramVersionText. For any other existing file:
// "date: " and its modification date in the locale's short format (programs here carry no
// version stamp). Empty for a missing file.
QString FileVersionText(const QString &path);

// ---------------------------------------------------------------------------------------------
