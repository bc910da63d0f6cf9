#pragma once
// Shared free routines: lenient number reading, delimited-text splitting, packed dates,
// version keys, number formatting, colour names, file, folder, process and message helpers.
//
// Texts are QString; positions returned to callers are 1-based (0 = not found), as the rest
// of the program counts them. None of these routines throws on bad input.

#include "base/result.h"

#include <QByteArrayView>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>


// ---------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------

// Skips everything up to the first "-", digit or thousands separator, takes one "-", then reads
// digits (thousands separators skipped). Returns sign × (value mod 2^31); 0 when no digit.
// 'abc 1,234x' gives 1234, '12abc34' gives 12. Digits beyond 64 bits wrap instead of failing,
// so the low 31 bits stay those of the written number.
int32_t StrToIntLoose(QStringView text);
int32_t StrToIntLoose(QStringView text, QChar thousandsSeparator);
int32_t StrToIntLoose(QByteArrayView text);
int32_t StrToIntLoose(QByteArrayView text, char thousandsSeparator);

// A text holding "E" is converted whole; otherwise the first number in it is read (optional
// "-", digits, one decimal separator, thousands separators skipped). 0 when nothing converts.
double StrToFloatLoose(QStringView text);

QString IntToText(int64_t value);

// Two digits for 0 … 99 (7 gives "07"); other values are taken modulo 100.
QString TwoDigitText(int32_t n);

// Flag bits for FormatNumber.
namespace NumberFormat {
constexpr uint32_t WidthMask = 0x1FF;      // bits 0–8: field width, right-aligned
constexpr uint32_t ZeroAsText = 0x1F000;   // bits 12–16: 0 is shown as "NO" (or "-")
constexpr uint32_t Thousands = 1u << 14;   // insert the locale's thousands separator
constexpr uint32_t ZeroPad = 1u << 15;     // pad with "0" instead of blanks
constexpr uint32_t ZeroAsDash = 1u << 16;  // with a zero text: "-" instead of "NO"
} // namespace NumberFormat

QString FormatNumber(int64_t value, uint32_t flags);

// How many of the first n bytes of buffer occur among the first setSize bytes of set (each
// buffer byte counted once): the match count of a combination against a drawing.
inline int32_t CountCommonBytes(const uint8_t *buffer, int32_t n, const uint8_t *set, int32_t setSize)
{
    if (setSize <= 0 || n <= 0)
        return 0;
    uint64_t present[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < setSize; ++i)
        present[set[i] >> 6] |= uint64_t(1) << (set[i] & 63);
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        count += int32_t((present[buffer[i] >> 6] >> (buffer[i] & 63)) & 1);
    return count;
}

// Up to digitCount (at most 8) hexadecimal digits from the start of text, stopping at the first
// other character. A larger count is a programming error; it is asserted and treated as 8.
uint32_t HexToCard(QStringView text, int32_t digitCount);

// Skips one leading "#" or "$", then reads hexadecimal digits up to the first other character.
int32_t HexToInt(QStringView text);

constexpr int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr uint32_t ClampCardinal(uint32_t v, uint32_t lo, uint32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr bool InRange(int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; }

// Edges included.
bool PointInRect(int32_t x, int32_t y, const QRect &rect);

bool ByteInBuffer(uint8_t byte, const uint8_t *buffer, qsizetype n);
int64_t ByteSum(const uint8_t *buffer, qsizetype n);

// First index whose value is ≥ v in an ascending array; count when there is none.
qsizetype LowerBoundIndex(const uint32_t *values, qsizetype count, uint32_t v);

// Sorts values[first … last] (inclusive) in place.
void SortCardinals(uint32_t *values, qsizetype first, qsizetype last, bool ascending);

// Colours are 0x00BBGGRR (red in the low byte), the layout the settings files store.
// A name from the colour table (any case), "$" + hexadecimal, else 0 (black).
uint32_t ColorFromName(const QString &name);
// The table's mixed-case name, else "$" + 8 upper-case hexadecimal digits.
QString ColorToName(uint32_t color);

// 16-bit CRC, polynomial 0x1021, bits taken least significant first, register starting at 0,
// no final XOR ('abc' gives 0x971A). 0 for an empty buffer.
uint16_t Crc16(const void *buffer, int64_t n);

// ---------------------------------------------------------------------------------------------
// Small text routines
// ---------------------------------------------------------------------------------------------

bool IsAllDigits(QStringView text);          // non-empty and only 0–9
bool IsLetter(QChar c);                       // A–Z or a–z
bool IsDigitChar(QChar c);                    // 0–9
bool IsUpperHex(QStringView text);            // only 0–9 and A–F; true for an empty text
QString Spaces(int32_t n);
QString PluralSuffix(int64_t n);              // "" for 1, otherwise "s"

inline QString IfThen(bool flag, const QString &a, const QString &b) { return flag ? a : b; }
inline int32_t IfThen(bool flag, int32_t a, int32_t b) { return flag ? a : b; }
inline uint8_t IfThen(bool flag, uint8_t a, uint8_t b) { return flag ? a : b; }

// Lower-cases, then upper-cases the first character and every character that follows one other
// than "-", 1–9, A–Z or a–z: "new york-city" gives "New York-city".
QString CapitalizeWords(const QString &text);

// Replaces every occurrence of oldText, looking again from the start after each replacement
// (so "aabb" with "ab" → "" gives ""). When newText contains oldText, every occurrence is
// replaced once, since looking again would never end.
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText);

// 1-based position of the last occurrence of sub in text; 0 when none.
qsizetype LastPos(QStringView sub, QStringView text);

QString TextAfterLast(const QString &text, QChar c); // the whole text when c does not occur
QString CutAtChar(const QString &text, QChar c);     // the whole text when c does not occur

// Trims blanks; when a double quote is left, the text between the first and the second one
// (to the end when there is no second).
QString UnquoteText(const QString &text);

// pair = open and close character (one character serves as both). What follows the first open
// character, cut before the next close character; empty when open does not occur.
QString TextAfterOpen(const QString &text, QStringView pair);

// pair of one character: everything after its first occurrence (the whole text without one).
// Two characters, both found from the start: what lies between them; the text before close
// when open is missing; empty when close is missing or comes before open.
QString TextBetween(const QString &text, QStringView pair);

// Removes every "<" … matching ">" span, nesting counted.
QString StripTags(const QString &text);

// "1,3,32" for bits 0, 2 and 31; "" for 0.
QString BitsToNumberList(uint32_t mask);

// Typed lottery numbers as bytes: a digit starts a number and the character after it is
// consumed too (a second digit, or the end of the number). '1,2,3' gives 1 2 3, '123' gives
// 12 3. At most 255 numbers.
QByteArray NumberListToBytes(QStringView text);

// "https://host/a/b" gives "https://host"; the whole URL without a "/" after "//".
QString UrlSiteRoot(const QString &url);

// The last path segment before any "?", a "/" just before "?" or at the end ignored.
QString UrlFileName(const QString &url);

// Appends "/" unless the text is empty or ends with one.
QString IncludeSlash(const QString &text);

// ---------------------------------------------------------------------------------------------
// Splitting delimited text
// ---------------------------------------------------------------------------------------------

// Returns the text before the first delimiter and leaves what follows it in text (the delimiter
// dropped). Every character of delimiters is a delimiter. Without one, returns the whole text and
// leaves text empty.
QString SplitFirst(QString &text, QStringView delimiters);

// SplitFirst, then StrToIntLoose of the head.
int32_t TakeInt(QString &text, QStringView delimiters);

// Field n (1-based) of a delimited line. Double quotes toggle a quoted state in which the
// delimiter does not separate; a field wrapped in quotes comes back without them (doubled
// quotes inside are left as they are). A line with fewer than n fields gives its last field.
QString CsvField(QStringView text, QChar delimiter, int32_t n);

// ---------------------------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------------------------

// Day numbers count whole days since 30 December 1899.
int32_t DateToDay(const QDate &date);
QDate DayToDate(int32_t day);

// A 16-bit packed date (year − 1950 in bits 15–9, month in 8–5, day in 4–0) as a day number;
// the month is clamped into 1 … 12 and the day into 1 … length of that month.
int32_t PackedDateToDay(uint16_t packed);

// "m/d/y" (more than 7 characters) as a day number; a year of 1 … 99 means 2000 … 2099.
// 0 for a shorter text or an impossible date.
int32_t DateFromMDY(QStringView text);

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
// Versions
// ---------------------------------------------------------------------------------------------

// A dotted version as one comparable number: 3.5.1.116 gives 105939060. Parts wrap rather than
// fail on absurd input.
int64_t VersionKey(QStringView text);

// The version compiled into this program, as "major.minor.patch.build".
QString ProgramVersionText();

// major × 100 + minor × 10 (3.5 gives 350).
int32_t ProgramVersionNumber();

// ---------------------------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------------------------

// Bytes the allocator has handed out and not taken back.
uint64_t MemoryInUse();

// Resident memory of this process in bytes; 0 when it cannot be read.
uint64_t WorkingSetSize();

// True for a 32-bit build of the program running on a 64-bit system.
bool IsWow64();


// Starts program with its arguments (no shell involved), waits without limit for it to end and
// returns its exit code; −1 when it cannot be started or does not end normally.
int32_t RunAndWait(const QString &program, const QStringList &arguments,
                   const QString &workingFolder = QString());

// ---------------------------------------------------------------------------------------------
// Scrambled data
// ---------------------------------------------------------------------------------------------

// Byte i becomes (byte + key[i mod key length]) mod 256, respectively minus for the inverse.
// An empty key leaves the buffer as it is.
void ScrambleWithKey(QByteArrayView key, uint8_t *buffer, qsizetype n);
void UnscrambleWithKey(QByteArrayView key, uint8_t *buffer, qsizetype n);
QByteArray ScrambleWithKey(QByteArrayView key, QByteArray data);
QByteArray UnscrambleWithKey(QByteArrayView key, QByteArray data);

// count letters from A–Z and a–z drawn by a generator fully determined by seed, so a key built
// here is built the same way wherever it is read back.
QByteArray SeededLetters(uint32_t seed, int32_t count);
