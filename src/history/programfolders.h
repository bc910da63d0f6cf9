#pragma once
// Where the suite's shared things live: the shared suite settings file ("qvCommon.ini"), the
// folder of the lottery history files, the switches by which a sibling program hands over a
// history, crash reports and the removal of old downloads.
//
// Linux stand-ins: a "drive" is a mounted, ready, non-virtual volume whose root is its mount
// point; the home folder stands in for drive c:, so the last-resort history folder is ~/mt/ and
// the all-drive search looks in the home folder first, then at each volume root.

#include "base/result.h"

#include <QString>
#include <QStringList>
#include <vector>

class tConfig;
class tQvh;

// What the command line asks for; the whole command line, lower-cased, is searched for each
// switch anywhere.
struct tStartupSwitches {
    bool Log = false;           // "/log"
    bool NoSplash = false;      // "/ns"
    bool TestVersions = false;  // "/t"
    bool FolderSwitch = false;  // "/o=" present
    QString Folder;             // the unquoted text after "/o=" (case kept)
    bool HistorySwitch = false; // "/o*=" present
    QString HistoryFile;        // the first blank-delimited word after "/o*="
    int RangeStart = 0;         // "s=" digits, 0 when absent
    int RangeEnd = 0;           // "e=" digits, 0 when absent
    bool BonusExcluded = false; // " b-"
};
tStartupSwitches ParseStartupSwitches(const QString &commandLine);

// The folders a drive search visits, home folder first. Tests replace them.
QStringList SearchRoots();
void SetSearchRootsOverride(const QStringList &roots); // empty: the real ones again

// The file in folder whose name equals name without regard to case; folder + name when none.
QString FindFileNoCase(const QString &folder, const QString &name);

class tProgramFolders
{
public:
    // settings is the program's settings store, section its program section; programFile the
    // running program's path.
    tProgramFolders(tConfig &settings, const QString &section, const QString &programFile);

    const QString &ProgramFileLower() const { return m_programLower; }
    // The program's folder ending in "/", lower-cased.
    const QString &ProgramFolderLower() const { return m_programFolderLower; }
    // CommonDocumentsFolder + "quorvex/".
    QString MakerFolder() const;

    // The shared suite file's path; creates the file when missing.
    QString SharedSuiteFile();
    // An integer of the shared suite file (the default when the key or the file is missing).
    int SharedInt(const QString &section, const QString &key, int defaultValue);

    // The history folder found at start (and stored with SetHistoryFolder).
    QString FindHistoryFolder();
    // Stores the folder with one trailing "/" and writes "qvhpath".
    void SetHistoryFolder(const QString &path);
    const QString &StoredHistoryFolder() const { return m_storedFolder; }
    // The folder the rest of the program uses; empty when none.
    QString HistoryFolder() const;
    // name + ".qvh": with a folder in it, that folder becomes the stored history folder (in
    // memory only) and the path is returned as given; else the stored folder is put in front
    // and the file is found there without regard to case.
    QString HistoryPathFor(const QString &name);

    // Applies, discards or removes the open history's scoreboard left in the shared suite file:
    // applied only when it was made for exactly the history's current range; otherwise the
    // history's scoreboard is cleared and the key deleted. With clear the key is deleted.
    void LoadScoreboard(tQvh &history, bool clear);

    // Moves old downloads in the maker's folder to the trash; on the second run also removes
    // the maker's folder when it is then empty. Failures are ignored.
    void CleanOldDownloads(bool second);

private:
    QString SuiteLayoutFolder() const;

    tConfig &m_settings;
    QString m_section;
    QString m_programFile;
    QString m_programLower;
    QString m_programFolderLower;
    QString m_storedFolder;
};

// Moves the settings file, the saved-wheels store (with its backup) and the run log that an
// earlier copy of the program kept in oldFolder to beside settingsFile, when neither the settings
// file nor its store exists there yet, so that nobody loses a wheel when the program moves.
// The store is opened once where it is first, so that an unfinished change is completed before
// it moves; a store another copy holds, or one that cannot be made whole, stays where it is
// (with everything else). Nothing is shown: what opening the store had to tell the player (a
// damaged store set aside, a store that cannot be opened) is returned for the caller to show.
struct tSettingsMove {
    QStringList Moved;            // the paths that were moved, at their new places
    std::vector<tError> Messages; // for the player, in order
};
tSettingsMove MoveOldSettings(const QString &oldFolder, const QString &settingsFile);

// Installs the handler for fatal signals: it writes a crash report (signal, backtrace, the last
// lines of the run log, the settings file's path) into the settings folder.
void InstallCrashReporter(const QString &settingsFolder, const QString &runLogPath, const QString &settingsFile);
// The report file the handler writes.
QString CrashReportPath();
