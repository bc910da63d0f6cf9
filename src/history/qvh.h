#pragma once
// A lottery history file (".qvh"): the rules of one game and every drawing of it.
//
// tQvh opens one file, unpacks all drawings into one contiguous array of fixed-size records,
// keeps the user's drawing range and answers questions about the game's rules and about how
// often each number was drawn. The program only reads these files (historywriter.h makes
// them for tools and tests).
//
// File layout (little-endian; a short string is a length byte and the characters):
//   0   3  "QVH"                       42  1  flags: bit 6 power-ball game, bit 4 lowest number 0
//   4   2  drawing count               43  1  pick size
//   8   2  base date code              44  1  draw size (main numbers per drawing)
//   10  2  latest date code            45  1  bonus count
//   12  30 game name (short string)    46  31 era table: count, then 10 × (start code, high main)
//   77  2  default range start (signed: > 0 first drawing, 0 drawing 1, < 0 the last −v)
//   106 10 per era, the highest bonus number (low 7 bits; 0 = shares the main range)
//   204 38 bonus name (short string)   243 7  scoreboard category weights "3" … "7", "C", "D"
//   251 2  L, length of the drawing data   255 1  packing byte
//   256 L  drawing data: raw records, a number list (MSB first) or bitmaps (LSB first)
//
// Decisions on damaged files (everything read is untrusted):
//   - A short file or a wrong magic: Open fails, no message box.
//   - Draw size + bonus count above 25, or an era count above 10: Open fails (LastError says
//     why). Records could not hold such a game, and every user of the drawings relies on the
//     25-number limit and on the ten-era table.
//   - Drawing data that cannot be decoded (a bit width of 0 or above 8, a bitmap whose last
//     era's high number is 0 or above 99), that is shorter than L, or that holds fewer drawings
//     than the header states: Open fails as damaged (LastError says why).
//   - Every drawing is held to the game's rules before the file is used: dates in order, each
//     main number within its era's range, each power number within the era's power range, no
//     number twice (power numbers apart, they come from a pool of their own; a zero-based
//     game's digits come from a drum each and may repeat). A drawing without a date of its own
//     (date code 0) is left out of the order. The first drawing
//     that breaks them fails Open ("The history file is damaged: drawing 2408 of 25 Nov 2020 has
//     73, above the game's 69."). A 0 is "no number"; a drawing short of main numbers counts as
//     incomplete (an incomplete last drawing is left out).
//   - Era high numbers above 99 (main or bonus) are read as 99.
//
// Zero-based games (flag bit 4): a record position holding 0 means "no number", so such games
// store every number plus one (record value v is the game's number v − 1); the ranking then
// covers the record values 1 … HighNumber + 1.

#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using tDateCode = uint16_t;

constexpr int kQvhHeaderSize = 256;
constexpr int kMaxDrawingNumbers = 25;
constexpr int kMaxEras = 10;
constexpr int kMaxLotteryNumber = 99;

// Header field offsets, shared with the writer.
namespace QvhOffset {
constexpr int Magic = 0;
constexpr int DrawingCount = 4;
constexpr int BaseDate = 8;
constexpr int LatestDate = 10;
constexpr int GameName = 12;
constexpr int Flags = 42;
constexpr int PickSize = 43;
constexpr int DrawSize = 44;
constexpr int BonusCount = 45;
constexpr int EraTable = 46;
constexpr int DefaultRange = 77;
constexpr int BonusHigh = 106;
constexpr int BonusName = 204;
constexpr int Weights = 243;
constexpr int DataLength = 251;
constexpr int Packing = 255;
} // namespace QvhOffset

namespace QvhFlag {
constexpr uint8_t PowerBall = 0x40;
constexpr uint8_t ZeroBased = 0x10;
} // namespace QvhFlag

namespace QvhPacking {
constexpr uint8_t Bitmap = 0x40;
constexpr uint8_t WithExtra = 0x80;
constexpr uint8_t WidthMask = 0x0F;
} // namespace QvhPacking

constexpr int kGameNameMax = 29;
constexpr int kBonusNameMax = 37;

// The era table as stored: a count (0–10) and ten (start date code, highest main number)
// entries in ascending date order.
struct tEraEntry {
    tDateCode Start = 0;
    uint8_t High = 0;
};
struct tEraTable {
    uint8_t Count = 0;
    std::array<tEraEntry, kMaxEras> Entries{};

    static constexpr int kBytes = 31;
    static tEraTable FromBytes(const uint8_t *bytes);
    void ToBytes(uint8_t *bytes) const;
};

// Era table helpers on any copy of a table; an index outside 0 … count − 1 yields 0.
int EraCount(const tEraTable &t);
int EraHigh(const tEraTable &t, int e);
tDateCode EraStartCode(const tEraTable &t, int e);
int32_t EraStartDate(const tEraTable &t, int e); // day number
int CurrentEraHigh(const tEraTable &t);

// Packed date code of a day number: (year − 1950) mod 128, month, day.
tDateCode DayToDateCode(int32_t day);
tDateCode MakeDateCode(int year, int month, int day);

// A set of the numbers 0–103: bit k mod 8 of byte k div 8 stands for number k.
struct tNumberSet {
    std::array<uint8_t, 13> Bits{};

    bool Has(int k) const { return k >= 0 && k < 104 && (Bits[size_t(k >> 3)] >> (k & 7)) & 1; }
    void Add(int k)
    {
        if (k >= 0 && k < 104)
            Bits[size_t(k >> 3)] |= uint8_t(1u << (k & 7));
    }
    void Clear() { Bits.fill(0); }
    bool IsEmpty() const;
    bool operator==(const tNumberSet &) const = default;
};

constexpr int kScoreboardCategories = 7; // keys "3", "4", "5", "6", "7", "C", "D"

// A scoreboard left by a sibling program of the suite.
struct tScoreboard {
    uint16_t RangeEnd = 0; // range end it was made for; 0 = no scoreboard
    std::array<tNumberSet, kScoreboardCategories> Categories{};
    std::array<uint8_t, 100> UserScore{}; // key "U", by number 0–99
    tNumberSet Forced;                    // key "F"
    tNumberSet Excluded;                  // key "X"
    bool operator==(const tScoreboard &) const = default;
};

// Numbers ranked best first.
struct tRanking {
    uint8_t Count = 0;
    std::array<uint8_t, kMaxLotteryNumber> Numbers{};
};

// counts[k] = how often number k occurs, counts[0] = total of all counted numbers. Wider than
// 16 bits so that long histories never wrap.
using tNumberCounts = std::array<uint32_t, 101>;
// values[k], k = 1–99: drawings passed since number k was last drawn.
using tSinceCounts = std::array<uint32_t, 100>;

enum class tNumberMode {
    NoBonus, // bonus count 0
    Bonus,   // bonus numbers come from the main pool
    Power,   // bonus numbers come from their own pool (flag bit 6)
};

// Read-only view of one drawing record: date code, extra value, then the numbers (main
// numbers first, bonus numbers after them; 0 = no number).
class tDrawingRef
{
public:
    tDrawingRef(const uint8_t *record, int numberCount) : m_record(record), m_numberCount(numberCount) {}
    tDateCode DateCode() const { return tDateCode(m_record[0] | (m_record[1] << 8)); }
    uint8_t Extra() const { return m_record[2]; }
    // pos is 1-based: 1 … draw size are the main numbers, the bonus numbers follow.
    int Number(int pos) const { return pos >= 1 && pos <= m_numberCount ? m_record[2 + pos] : 0; }
    const uint8_t *Numbers() const { return m_record + 3; }
    int NumberCount() const { return m_numberCount; }
    const uint8_t *Record() const { return m_record; }

private:
    const uint8_t *m_record;
    int m_numberCount;
};

class tQvh
{
public:
    tQvh();
    ~tQvh();
    tQvh(const tQvh &) = delete;
    tQvh &operator=(const tQvh &) = delete;

    // Opens a history file. limitFlag is accepted for callers and has no effect on reading.
    // Fails as CannotOpen for a file that cannot be opened ("Unable to Open file <name>
    // (<reason>)."), which the window tells the player, and as Damaged for one that is not a
    // sound history; LastError keeps the text either way.
    tResult<void> Open(const QString &fileName, bool limitFlag = false);
    // Opens a history held in memory (downloads, tests, fuzzing); fileName is only remembered.
    bool OpenData(const QByteArray &bytes, const QString &fileName = QString());
    void Close();
    bool IsOpen() const { return m_open; }
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &name) { m_fileName = name; }
    // Why the last Open failed, or why an opened file holds fewer drawings than it states.
    const QString &LastError() const { return m_lastError; }

    // Rules (0, false or empty text when no file is open).
    QString GameName() const;
    QString BonusName() const;
    bool IsPowerGame() const { return m_open && m_mode == tNumberMode::Power; }
    tNumberMode NumberMode() const { return m_mode; }
    int ZeroBased() const;
    int PickSize() const;
    int DrawSize() const;
    int BonusCount() const;
    const tEraTable &Eras() const { return m_eras; }
    const std::array<uint8_t, kQvhHeaderSize> &Header() const { return m_header; }
    int CategoryWeight(int j) const; // j = 1 … 7

    int HighNumber() const;
    int HighNumberOn(tDateCode code) const;
    int HighNumberAt(int i) const;
    int BonusHighAt(int i) const;
    int BonusHighOfEra(int e) const;
    int TopNumberAt(int i) const;

    // Drawings; i is 1-based and clamped to 1 … DrawingCount.
    int DrawingCount() const { return m_drawingCount; }
    int RecordSize() const { return m_recordSize; }
    tDrawingRef Drawing(int i) const;
    bool IsComplete(int i) const;
    int32_t DrawDate(int i) const; // day number
    tDateCode DrawDateCode(int i) const;
    QString DrawDateText(int i) const;
    static tDateCode DateToCode(int32_t day) { return DayToDateCode(day); }
    int FindDrawing(tDateCode code);
    int LastFound() const { return m_lastFound; }

    // Range.
    int RangeStart() const { return m_rangeStart; }
    int RangeEnd() const { return m_rangeEnd; }
    int RangeLastN() const { return m_rangeLastN; }
    int BonusIncluded() const { return m_bonusIncluded; }
    void SetRangeStart(int v);
    void SetRangeEnd(int v);
    int RangeLength() const { return m_rangeEnd - m_rangeStart + 1; }
    bool IsRelativeRange() const { return m_rangeLastN != 0; }
    void DefaultRange(int &start, int &end) const;
    void SetBonusIncluded(int n);

    // Statistics.
    void CountNumbers(tNumberCounts &counts, int first, int last) const;
    void CountRecent(tNumberCounts &counts, int n) const;
    void DrawingsSince(tSinceCounts &values, int i) const;

    // Scoreboard. ParseScoreboard returns the range start written in the text.
    static int ParseScoreboard(QStringView text, tScoreboard &record);
    static void ClearScoreboard(tScoreboard &record) { record = tScoreboard{}; }
    void ApplyScoreboard(const tScoreboard &record);
    bool HasScoreboard() const { return m_scoreboard.RangeEnd != 0; }
    const tScoreboard &Scoreboard() const { return m_scoreboard; }
    tNumberSet ForcedNumbers() const { return m_scoreboard.Forced; }
    tNumberSet ExcludedNumbers() const { return m_scoreboard.Excluded; }
    const tRanking &Ranking() const { return m_ranking; }

private:
    bool OpenBytes(const QByteArray &bytes);
    void LoadDrawings(const QByteArray &bytes);
    void LoadRaw(const uint8_t *data, int64_t length, int count);
    void LoadNumberList(const uint8_t *data, int64_t length, int count, int width, bool withExtra);
    void LoadBitmap(const uint8_t *data, int64_t length, int count, int width, int high);
    // Empty when every drawing keeps the game's rules; otherwise the first fault.
    QString CheckDrawings() const;
    void SanitizeNumbers();
    void DropIncompleteTail();
    int HeaderByte(int offset) const { return m_header[size_t(offset)]; }
    int HeaderWord(int offset) const { return m_header[size_t(offset)] | (m_header[size_t(offset) + 1] << 8); }
    void SetHeaderWord(int offset, int value);
    int ClampIndex(int i) const;
    int PositionsCounted() const;

    std::array<uint8_t, kQvhHeaderSize> m_header{};
    tEraTable m_eras;
    QString m_fileName;
    QString m_lastError;
    bool m_open = false;
    tNumberMode m_mode = tNumberMode::NoBonus;
    int m_drawSize = 0;
    int m_bonusCount = 0;
    int m_recordSize = 0;
    int m_drawingCount = 0;
    std::vector<uint8_t> m_drawings;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    int m_rangeLastN = 0;
    int m_fileRangeStart = 0; // the header's range start as the file gives it
    int m_bonusIncluded = 0;
    int m_lastFound = 0;
    tScoreboard m_scoreboard;
    tRanking m_ranking;
};

// Lower-case state or country prefix of a history file name ("fl6.qvh" gives "fl",
// "cakeno.qvh" gives "ca").
QString HistoryStateCode(const QString &name);

// Full path of the folder's default history file named by its "mira.def", or empty text.
QString DefaultHistoryFile(const QString &folder);

// The game's base name a marker file's bytes hold; empty when there is none or it is not a plain
// name (it must never lead out of the folder).
QString MarkerGameName(QByteArrayView marker);
