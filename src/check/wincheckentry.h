#pragma once
// The typed entry of the win check: two boxes, winning numbers and bonus numbers, each a list
// of two-digit numbers joined by "-", and the key rules that keep them so. No widgets: the
// window forwards keys and shows the texts, carets and sets kept here.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A set of the numbers 0 … 103 with its members in entry order.
class tEntrySet
{
public:
    bool Has(int32_t n) const { return n >= 0 && n < 104 && fIn[size_t(n)]; }
    void Add(int32_t n);
    void Remove(int32_t n);
    void Clear();
    int32_t Count() const { return int32_t(fOrder.size()); }
    // Ascending.
    std::vector<uint8_t> Sorted() const;

private:
    std::array<bool, 104> fIn{};
    std::vector<uint8_t> fOrder;
};

enum class tEntryBox { Winning, Bonus };

// What the window does after a key.
enum class tEntryAction {
    None,
    FocusBonus, // Enter in the winning box
    CheckNow,   // Enter in the bonus box: focus the memo and press Check Now
};

class tWinCheckEntry
{
public:
    static constexpr int32_t kWinningLimit = 22;
    static constexpr int32_t kBonusLimit = 4;
    static constexpr char16_t kBackspace = 8;
    static constexpr char16_t kEnter = 13;

    explicit tWinCheckEntry(int32_t topOfRange = 99) : fTop(topOfRange) {}

    void SetTopOfRange(int32_t top) { fTop = top; }
    int32_t TopOfRange() const { return fTop; }

    // Empties both boxes and sets.
    void Clear();

    const QString &Text(tEntryBox box) const { return fBox[Index(box)].Text; }
    // The caret, 0 … length of the text.
    int32_t Caret(tEntryBox box) const { return fBox[Index(box)].Caret; }
    void SetCaret(tEntryBox box, int32_t caret);
    // Replaces a box's text (caret at its end) without rebuilding its set.
    void SetText(tEntryBox box, const QString &text);

    const tEntrySet &Set(tEntryBox box) const { return fBox[Index(box)].Set; }
    int32_t WinningCount() const { return fBox[0].Set.Count(); }
    int32_t BonusCount() const { return fBox[1].Set.Count(); }
    // "3/1": winning count / bonus count.
    QString CountText() const;

    // One key typed at the box's caret: a character, kBackspace or kEnter.
    tEntryAction Key(tEntryBox box, char16_t key);
    // Types every character of keys in turn ("\b" Backspace, "\r" Enter).
    tEntryAction Keys(tEntryBox box, const QString &keys);

    // Rebuilds a box's set from its text: two consecutive digits form a number; numbers above
    // the top of range, already present, or (bonus box) winning numbers are skipped.
    void RebuildSet(tEntryBox box);
    // Writes both boxes from their sets, ascending.
    void RewriteBoxes();
    // Takes both sets (from the number pad) and rewrites the boxes.
    void SetSets(const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus);

    // "05-12-33"
    static QString ListText(const std::vector<uint8_t> &numbers);

private:
    struct tBox {
        QString Text;
        int32_t Caret = 0;
        tEntrySet Set;
    };
    static size_t Index(tEntryBox box) { return box == tEntryBox::Winning ? 0 : 1; }
    static int32_t Limit(tEntryBox box) { return box == tEntryBox::Winning ? kWinningLimit : kBonusLimit; }
    void Insert(tBox &b, QChar c);
    // A digit just completed the number ending at the caret: refuse or take it.
    void Completed(tEntryBox box);

    int32_t fTop = 99;
    std::array<tBox, 2> fBox;
};
