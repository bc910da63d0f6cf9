#pragma once
// Where the program's settings file lives, and the two facts about the running program that
// decide it (its file path and its command line). Tests and tools replace all three through
// the overrides below so that nothing touches the real folders.

#include <QString>
#include <QStringList>

// This program's code (names its folder under the maker's folder) and its section in the
// settings file.
inline constexpr char ProgramCode[] = "kvrx";
inline constexpr char ProgramSectionName[] = "mirakvrx";

// Inputs of the settings-file rule, gathered from the system by SettingsFilePath.
struct tSettingsPlaceInputs {
    QString programFilePath;
    // Folders whose programs count as installed (the system install prefixes).
    QStringList programFilesFolders;
    // The maker's folder lives under this one; it ends in "/".
    QString commonDocumentsFolder;
    // The program's folder is the mount point of its volume (a program at a drive's root).
    bool programFolderIsVolumeRoot = false;
    // The program runs from the build tree it was built in. What the player makes must outlive
    // the build folder, so such a program keeps its files where an installed one does.
    bool programInBuildTree = false;
    // The program lies in <prefix>/bin and <prefix>/share/tessaro exists: it was installed into
    // that prefix, whatever the prefix, and a reinstall or removal of the prefix must not take the
    // player's files with it.
    bool programBesideInstalledData = false;
};

// The settings-file rule for program code `code`; ini name := lower-case base name of the
// program file (up to its first ".") + ".ini":
// 1. an installed program (under one of programFilesFolders, or beside its installed data), or
//    one running in its build tree: commonDocumentsFolder +
//    "quorvex/" + code + "/" + ini name;
// 2. any program but the suite's menu program ("vadaro"): at a volume root, that root +
//    "mt/" + ini name; otherwise the ini name beside the program;
// 3. the suite's menu program: its folder + "/mt/vadaro/vadaro.ini".
QString SettingsFilePathFor(const QString &code, const tSettingsPlaceInputs &inputs);

// The rule applied to the running program. When a settings folder override is set (by
// SetSettingsFolderOverride or the environment variable TESSARO_SETTINGS_DIR), the file is the
// ini name in that folder instead.
QString SettingsFilePath(const QString &code);

// The install prefixes that stand for the program files folder: the system's (/usr,
// /usr/local, /opt) and the user's own (~/.local).
QStringList ProgramFilesFolders();
// True when the program file lies in a CMake build tree (a folder at or above it holds
// CMakeCache.txt).
bool IsInBuildTree(const QString &programFilePath);
// True when the program file lies in a folder "<prefix>/bin" and "<prefix>/share/tessaro" is a
// folder: what an install into any prefix leaves. A copy standing alone in a folder is not.
bool HasInstalledDataBeside(const QString &programFilePath);
// The user's data folder standing for the all-users documents folder, ending in "/".
QString CommonDocumentsFolder();

// The running program's file path (or its override).
QString ProgramFilePath();
// The arguments after the program's own path, joined by blanks (or the override). The program
// path is left out so that a folder such as /var/log never reads as the "/log" switch.
QString ProgramCommandLine();

// Overrides for tests and tools. An empty folder or program path removes that override; the
// command line override holds even when empty, until ClearProgramOverrides.
void SetSettingsFolderOverride(const QString &folder);
void SetProgramFilePathOverride(const QString &path);
void SetProgramCommandLineOverride(const QString &commandLine);
void ClearProgramOverrides();

// A settings path with its extension replaced (".log", ".sw", ".chm"…): "a/b.ini" → "a/b.log".
QString ChangeFileExtension(const QString &path, const QString &extension);
