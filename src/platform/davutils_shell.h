#pragma once
// The utility routines that stand on desktop services: the trash, launchers and the process
// list. They keep the names the rest of the program knows them by.

#include <QString>
#include <QStringList>
#include <cstdint>

// Moves a file or folder to the desktop trash, without any question.
bool RecycleFile(const QString &path);

// Deletes a file or folder (with its contents), to the trash when toRecycleBin is set.
bool ShellDeleteFile(const QString &path, bool toRecycleBin);

// What a launcher points to: for a ".pif" file its 63-byte program-name field at offset 36; for a
// symbolic link its target; for a desktop entry the program it runs (or the address of a link
// entry). Empty on any failure.
QString ShortcutTarget(const QString &path);

struct tShortcutInfo {
    QString arguments;
    int32_t showCommand = 0; // 1 = normal window; 0 when nothing was read
    QString workingFolder;
    QString targetPath;
    QString description;
    QString iconFile;
    int32_t iconIndex = 0;
    int32_t hotKey = 0;
};

// Fills info from a desktop entry or symbolic link; false when it cannot be read.
bool ReadShortcut(const QString &path, tShortcutInfo &info);
void ClearShortcut(tShortcutInfo &info);

// True when a running process's program file is named exeName (case and folder ignored).
bool ProcessRunning(const QString &exeName);

// True when any running process matches any of the names.
bool AnyProcessRunning(const QStringList &exeNames);
