#pragma once
// Shared pieces of the command-line program: its error, argument reading, number lists, the
// wheel and history a command works on, and a buffered standard output.

#include "check/prizes.h"
#include "core/filteredwheel.h"
#include "history/qvh.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class tSavedWheels;
class tWholeFileWriter;

namespace cli {

// Exit statuses (documented in the README).
enum tExit : int {
    kOk = 0,
    kFailed = 1,  // a file could not be read or written, the store is held elsewhere
    kUsage = 2,   // bad arguments, numbers or ranges
    kPartial = 3, // history import: written, but faulty rows were left out
};

// One line for standard error; main prints it after "tessaro: ".
struct tError {
    int Status = kFailed;
    QString Text;
};
[[noreturn]] void Fail(int status, const QString &text);
[[noreturn]] inline void Usage(const QString &text)
{
    Fail(kUsage, text);
}

// Arguments of one command: options with values, flags and positional words.
class tArgs
{
public:
    // valueOptions take the next argument (or "--opt=value"); flagOptions take none. Anything
    // else starting with "--" is refused.
    tArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions);

    bool Help() const { return fHelp; }
    bool Has(const QString &option) const;
    std::optional<QString> Value(const QString &option) const;
    const QStringList &Positional() const { return fPositional; }
    // The positional words, exactly between min and max of them.
    void ExpectPositional(int min, int max, const QString &usage) const;
    // At most one of the options.
    void OneOf(const QStringList &options) const;

private:
    bool fHelp = false;
    QStringList fFlags;
    std::vector<std::pair<QString, QString>> fValues;
    QStringList fPositional;
};

// A whole number written in decimal; `what` names it in the error.
int64_t ParseCount(const QString &text, const QString &what, int64_t min, int64_t max);

// A list as the entry boxes take it: "1-5-12-33" or "1,5,12,33" (blanks allowed between). Each
// number must lie within low … high and appear once; `what` names the list in errors.
std::vector<uint8_t> ParseNumbers(const QString &text, int low, int high, const QString &what);

// The numbers a history's game allows at its latest drawing (low is 0 for a zero-based game).
struct tNumberRange {
    int Low = 1;
    int High = kMaxLotteryNumber;
};
tNumberRange GameRange(const tQvh *history);

// A full wheel of pick k over the numbers, the first `power` of them power numbers. Each group
// is sorted ascending. Refuses what no wheel can be.
tFilteredWheel FullWheel(int pick, const std::vector<uint8_t> &numbers, int power, int rangeTop);

// Where the windows keep their saved wheels: the settings file of the program beside this one,
// with ".sw"; --store FILE replaces it.
QString StorePath(const std::optional<QString> &storeOption);

// WHEEL as "K:NUMBERS[:P]", a ".bsw" file or "saved:ID".
// Writes the wheel as a binary wheel file, whole or not at all; fails with the reason.
void WriteBinaryWheel(const tFilteredWheel &wheel, double savedTime, const QString &path);

tFilteredWheel LoadWheel(const QString &spec, const tQvh *history, const std::optional<QString> &storeOption);

// The store opened under its lock; refuses one held by another process or not openable.
// Read-only it changes no file: a missing store has no wheels, a damaged one is refused.
std::unique_ptr<tSavedWheels> OpenSavedWheels(const QString &path, bool readOnly = false);
// What the open store reported since it opened (for a command's one error line), then cleared.
// A ".bsw" file, refusing a missing, special or damaged one.
tFilteredWheel ReadBswFile(const QString &path);
// Saved wheel ID (1-based, as "saved list" shows it).
tFilteredWheel LoadSavedWheel(tSavedWheels &store, const QString &idText);

// Opens a history file, refusing a missing, damaged or empty one.
std::unique_ptr<tQvh> OpenHistory(const QString &path);

// Applies --range FIRST:LAST or --last N (else the file's own default range) and the bonus
// numbers (all of the game's unless --no-bonus).
void ApplyRange(tQvh &history, const tArgs &args);

// The prizes: --prizes TEXT, else the built-in ones for the pick size and bonus numbers used.
tPrizeSettings PrizesFor(const tArgs &args, int pick, int bonusUsed);

// Day number to "YYYY-MM-DD".
QString IsoDate(int32_t day);

// An output file named on the command line, whatever bytes its name holds. Qt reads arguments
// as UTF-8, and a name that is not valid UTF-8 would come back as another name; such a name is
// found again in the process's own argument bytes, its file is written whole under a stand-in
// name in the same folder and Commit renames it into place.
// A path named on the command line that the program can open for reading, whatever bytes the
// name was given as (a name that is not valid UTF-8 is opened by its own bytes).
QString ReadablePath(const QString &given);

class tOutputName
{
public:
    explicit tOutputName(const QString &given);
    ~tOutputName();
    tOutputName(const tOutputName &) = delete;
    tOutputName &operator=(const tOutputName &) = delete;

    // The path the writers take.
    const QString &WritePath() const { return fWritePath; }
    // The name for messages.
    const QString &Shown() const { return fShown; }
    // text with the stand-in path put back as the given name.
    QString Mend(QString text) const;
    // After the writer's own commit: the stand-in renamed to the real name. Fails with the reason.
    void Commit();

private:
    QString fShown;
    QString fWritePath;
    QByteArray fBase; // the real file name's bytes in its folder (stand-in mode only)
    QByteArray fStandIn;
    int fFolder = -1; // the folder, held open (stand-in mode only)
};

// Buffered standard output; fwrite in large blocks, no per-line allocation.
class tOut
{
public:
    explicit tOut(FILE *file = stdout);
    // Into a file replaced whole (see base/safefile.h); Finish commits it. name, when given, is
    // what the messages call the file.
    explicit tOut(tWholeFileWriter *writer, tOutputName *name = nullptr);
    ~tOut();
    void Put(std::string_view text);
    void Put(const QString &text);
    void Line(const QString &text);
    void Put(char c)
    {
        if (fUsed == fBuffer.size())
            Flush();
        fBuffer[fUsed++] = c;
    }
    // Room for at least n bytes at the returned pointer; Commit(n) after filling them.
    char *Reserve(size_t n)
    {
        if (fBuffer.size() - fUsed < n)
            Flush();
        return fBuffer.data() + fUsed;
    }
    void Commit(size_t n) { fUsed += n; }
    void Flush();
    // Flushes and fails when anything could not be written.
    void Finish();

private:
    FILE *fFile = nullptr;
    tWholeFileWriter *fWriter = nullptr;
    tOutputName *fName = nullptr;
    std::vector<char> fBuffer;
    size_t fUsed = 0;
    bool fBroken = false;
};

// JSON texts.
std::string JsonString(const QString &text);
std::string JsonNumbers(const uint8_t *numbers, size_t count);
inline std::string JsonNumbers(const std::vector<uint8_t> &numbers)
{
    return JsonNumbers(numbers.data(), numbers.size());
}
// The wheel as {"pick":…,"numbers":[…],"power":[…],"tickets":…}.
std::string JsonWheel(const tFilteredWheel &wheel);
std::string Num(int64_t v);

// The wheel's numbers as "01-05-12", power numbers first.
QString WheelNumbersText(const tFilteredWheel &wheel);

// Commands.
int RunWheel(const QStringList &args);
int RunCheck(const QStringList &args);
int RunTestDrive(const QStringList &args);
int RunNumberTest(const QStringList &args);
int RunWinInfo(const QStringList &args);
int RunHistory(const QStringList &args);
int RunSaved(const QStringList &args);
int RunAbbreviate(const QStringList &args);
int RunMakeCatalogue(const QStringList &args);
// "tessaro print …" whole: it runs before main's application, with a graphical one of its own.
int RunPrintProgram(int argc, char **argv);
int RunOdds(const QStringList &args);

} // namespace cli
