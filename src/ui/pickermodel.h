#pragma once
// The number picker's state and rules, without widgets: the slots and their order, the tallies,
// two-digit keyboard entry, the nine fills, the number grid's geometry and the range dialog's
// editing rules. The picker window only shows this and forwards input.

#include "core/combinatorics.h"
#include "history/qvh.h"

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

// Uniform random numbers for the random fills; tests inject a scripted source.
class tRandomSource
{
public:
    virtual ~tRandomSource() = default;
    // A uniform value in 0 … n − 1 (n ≥ 1).
    virtual int Below(int n) = 0;
};

class tClockRandom final : public tRandomSource
{
public:
    tClockRandom();
    int Below(int n) override;

private:
    std::mt19937 m_engine;
};

enum class tFillMethod {
    BalancedRandom = 0,
    Random = 1,
    MostHitting = 2,
    LeastHitting = 3,
    MostRecent = 4,
    Oldest = 5,
    SpecialMix = 6,
    KeenBalanced = 7,
    KeenNotBalanced = 8,
};
constexpr int kFillMethodCount = 9;

// What a key press did, for the window to redraw.
struct tKeyEntryResult {
    int Unhighlight = -1; // number whose preview highlight ends, or −1
    int Preview = -1;     // number now previewed (highlight its cell, move the pointer), or −1
    int PreviewSlot = 0;  // slot that shows the preview, or 0
    int ClearedSlot = 0;  // slot whose preview was cleared after a cancelled entry, or 0
    int Toggled = -1;     // number picked or removed by the second digit, or −1
};

class tPickerModel
{
public:
    static constexpr uint8_t kEmpty = 127;

    struct tSettings {
        int LowRange = 1;        // remembered low end
        int HighRange = 0;       // remembered high end for this pick size
        int RandomBalance = 1;   // tolerance of the balanced random fill
        bool HandedOver = false; // started from the sibling program
    };

    // history may be null; it is used only when it is open and holds drawings. When it is a
    // power-ball game its bonus inclusion is set to 0, as the picker works on main numbers.
    tPickerModel(const tWheelDef &def, tQvh *history, const tSettings &settings,
                 std::shared_ptr<tRandomSource> random = nullptr);

    int Pick() const { return m_k; }
    int NumberCount() const { return m_n; }
    int PowerCount() const { return m_p; }
    int Low() const { return m_low; }
    int High() const { return m_high; }
    int Split() const { return m_split; }
    int Split2() const { return m_split2; }
    bool HistoryUsable() const { return m_history != nullptr; }

    // Slots are 1-based; an empty slot reads kEmpty.
    int Slot(int i) const { return i >= 1 && i <= 100 ? m_slots[size_t(i)] : kEmpty; }
    const std::array<uint8_t, 101> &Slots() const { return m_slots; }
    int SlotOf(int v) const; // 0 when v is not picked
    bool IsPicked(int v) const { return v >= 0 && v < 104 && m_picked[size_t(v)]; }
    int PickedCount() const { return m_count; }
    bool IsFull() const { return m_count >= m_n; }
    int OddTally() const { return m_odd; }
    int LowTally() const { return m_lowTally; }
    bool InRange(int v) const { return v >= m_low && v <= m_high; }

    bool Add(int v);
    bool Remove(int v);
    // A click on a number: removes a picked number, adds any other. True when something changed.
    bool Toggle(int v);
    void ClearPicks();

    // Fills. Returns the message to show, or empty text.
    bool FillOffered(tFillMethod method) const;
    QString FillCaption(tFillMethod method) const;
    static QString FillHint(tFillMethod method);
    QString Fill(tFillMethod method);

    // Keyboard entry: one typed character.
    tKeyEntryResult KeyPress(QChar ch);
    void ResetKeyEntry();
    int KeyDigitCount() const { return m_keyDigits; }

    // The range dialog was accepted with these values (already checked to hold N numbers, or
    // left unchanged): the picks are cleared. Returns true when low should be remembered.
    bool ApplyRange(int low, int high);

    // Make Wheel: true when every slot is filled; changed tells whether any slot differs from
    // the wheel's list at opening.
    bool CanMake() const { return IsFull(); }
    bool Changed() const;
    // Numbers for the wheel: element 0 = N, 1 … N the slots in slot order.
    std::array<uint8_t, 100> NumberList() const;

    // Texts.
    QString HeaderTitle() const;
    QString HeaderCount() const;
    QString HeaderNumbers() const;
    QString Instruction() const;
    QString CountText() const;
    QString OddEvenText() const;
    QString LowHighText() const;
    QString RangeCaption() const;
    QString RangeHint() const;
    QString LowHighHint() const;
    QString GameName() const;

    // Number grid geometry, in grid-bitmap pixels.
    static constexpr int kGridHeight = 247;
    static QRect GridCell(int v);
    int GridWidth() const;
    // The number under a point of the grid bitmap, or −1.
    int NumberAt(int x, int y) const;
    // Where a key (Qt::Key) moves the grid's keyboard focus from the number `from`: Up and Down
    // step a row, Left and Right a column of ten, Home and End go to the first and last number
    // of the range; a step that would leave the range stays put. A `from` outside the range
    // starts at the first number. −1 when the key moves nothing.
    int FocusAfterKey(int from, int key) const;
    // Colour index of a number's cell: 0 … 5 as the colour table, −1 for a teal cell.
    int CellState(int v, bool hovered) const;

    // Slot pad hit test: slot under (x, y) relative to the slot area's top-left, or 0.
    int SlotAt(int x, int y, int pitchX, int pitchY) const;

private:
    bool HistoryRangeMatches(QString &message) const;
    void AddWholeRange();
    void FillRandom();
    void FillBalancedRandom();
    void FillOrdered(const std::array<int, 100> &order, int count);
    void FillSpecialMix();
    void FillKeenBalanced();
    void FillKeenNotBalanced();
    std::array<int, 100> OrderBy(const std::array<int64_t, 101> &key, bool descending, int &count) const;
    int RangeSize() const { return m_high - m_low + 1; }
    int RandomIn(int low, int high) { return low + m_random->Below(high - low + 1); }
    void ComputeSplit();

    int m_k, m_n, m_p;
    int m_low = 1, m_high = 49;
    int m_split = 0, m_split2 = 0;
    int m_randomBalance = 1;
    bool m_handedOver = false;
    std::array<uint8_t, 101> m_slots{};
    std::array<uint8_t, 100> m_opening{};
    std::array<bool, 104> m_picked{};
    int m_count = 0;
    int m_odd = 0;
    int m_lowTally = 0;
    tQvh *m_history = nullptr;
    std::array<int64_t, 101> m_hits{};
    std::array<int64_t, 101> m_skips{};
    std::shared_ptr<tRandomSource> m_random;
    tWheelDef m_def;

    int m_keyDigits = 0;
    int m_keyTens = 0;
    int m_keyUnits = 0;
    int m_keyPreview = 0;
};

// Editing rules of the number range dialog.
class tNumRangeRules
{
public:
    tNumRangeRules(int low, int high, int n, int maxHigh);

    int Low() const { return m_low; }
    int High() const { return m_high; }
    int LowMinimum() const { return 0; }
    int LowMaximum() const { return m_lowMax; }
    int HighMinimum() const { return m_highMin; }
    int HighMaximum() const { return m_maxHigh; }
    QString LowestText() const;
    QString HighestText() const;

    // Either spin edit changed; the texts are applied only when both are all digits.
    void Changed(const QString &lowText, const QString &highText);
    // OK: true when the range holds at least N numbers (the caller then takes Low and High);
    // the dialog itself always closes with OK.
    bool RangeAccepted() const { return m_high - m_low + 1 >= m_n; }

private:
    int m_low, m_high, m_n, m_maxHigh;
    int m_lowMax, m_highMin;
};
