#pragma once
// Messages from the maker: which of the versions file's messages this computer is meant to see,
// the message log in the shared suite file, and where shown messages are kept.
//
// A message entry reads: name "=" start date (m/d/y) "," days "," title "," RequireAll ","
// RequireNone "," RequireOne. A program list is "any", "none" or key names separated by blanks.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class tConfig;

// The suite's programs, bit i of an installed-programs set for entry i (at most 21).
struct tSuiteProgram {
    QString Executable; // program file name
    QString Key;        // the name program lists use
};
const std::vector<tSuiteProgram> &SuitePrograms();
// Every program of the table ("any").
uint32_t AllSuitePrograms();

// Where to look for installed suite programs.
struct tInventoryPlaces {
    QString ProgramPath;   // the running program
    QStringList Folders;   // install folders searched for the program files
    QString DesktopFolder; // launchers on the desktop that point to them
};
tInventoryPlaces DefaultInventoryPlaces(const QString &programPath);
uint32_t InstalledPrograms(const tInventoryPlaces &places);

// "any", "none" or names; names not in the table are ignored.
uint32_t ProgramListSet(const QString &list);

struct tMessageEntry {
    QString Name;      // the key, as written
    int32_t Start = 0; // day number
    int32_t Days = 0;
    QString Title;
    QString RequireAll;
    QString RequireNone;
    QString RequireOne;
};
// Nothing for an entry without "=".
std::optional<tMessageEntry> ParseMessageEntry(const QString &entry);

// A message name may become a file name: not empty, at most 64 characters, no folder
// separators, no "..", no control characters, not starting or ending with "." (so that
// name + ".dat" holds no ".." either).
bool IsSafeMessageName(const QString &name);

// The entry's file name (lower-cased key + ".dat") when the message is current on today and
// aimed at the installed set; empty otherwise. Writes its reasons to the run log.
QString IsMessageEligible(const QString &entry, int32_t today, uint32_t installed);

// The message log of the shared suite file: [messagelog] name = "day,0|1,title".
bool IsMessageHandled(const tConfig &ini, const QString &entry);
void MarkMessageHandled(tConfig &ini, const QString &entry, int32_t today, bool dontOffer);

// Where shown messages are kept, ending in "/": beside the suite's layout for a program run
// from it, else the maker's folder in the user's data folder; then "alerts/".
QString MessagesFolder(const QString &programPath);
