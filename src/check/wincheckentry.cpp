/*
 * Turns keystrokes into the winning and bonus numbers of two entry boxes, each keeping its text,
 * its caret and the set of numbers the text holds. Text is built from two-digit numbers joined by
 * "-": Key inserts the dash before a third digit and pads a lone digit with a leading zero on a
 * separator or Enter. It calls Completed whenever two digits close a number, which removes numbers
 * above the top, repeats, and bonus numbers already among the winning ones. After each edit
 * RebuildSet reads the box text back into its set, and Enter or SetSets rewrite both boxes as
 * sorted lists.
 */
#include "check/wincheckentry.h"

#include "base/davutils_numbers.h"

#include <algorithm>

void tEntrySet::Add(int32_t n)
{
    // Only 0 … 103 are taken, and a duplicate is ignored, so the order list keeps first-entry
    // order without repeats.
    if (n < 0 || n >= 104 || fIn[size_t(n)])
        return;
    fIn[size_t(n)] = true;
    fOrder.push_back(uint8_t(n));
}

void tEntrySet::Remove(int32_t n)
{
    if (!Has(n))
        return;
    fIn[size_t(n)] = false;
    fOrder.erase(std::find(fOrder.begin(), fOrder.end(), uint8_t(n)));
}

void tEntrySet::Clear()
{
    fIn.fill(false);
    fOrder.clear();
}

std::vector<uint8_t> tEntrySet::Sorted() const
{
    std::vector<uint8_t> v = fOrder;
    std::sort(v.begin(), v.end());
    return v;
}

namespace {

bool DigitAt(const QString &text, int32_t i)
{
    // Only ASCII digits count, since values are taken as the character code minus '0'.
    return i >= 0 && i < text.size() && text[i].isDigit() && text[i].unicode() < 128;
}

// The numbers of a text: every two consecutive digits, in text order, with where they start.
struct tTextNumber {
    int32_t Value;
    int32_t Start;
};
// "12-345" yields 12 at 0 and 34 at 3; the trailing 5 has no partner digit and is not a number.
std::vector<tTextNumber> TextNumbers(const QString &text)
{
    std::vector<tTextNumber> numbers;
    for (int32_t i = 0; i + 1 < text.size(); ++i)
        if (DigitAt(text, i) && DigitAt(text, i + 1) && !DigitAt(text, i - 1)) {
            numbers.push_back({(text[i].unicode() - u'0') * 10 + (text[i + 1].unicode() - u'0'), i});
            ++i;
        }
    return numbers;
}

} // namespace

void tWinCheckEntry::Clear()
{
    for (tBox &b : fBox) {
        b.Text.clear();
        b.Caret = 0;
        b.Set.Clear();
    }
}

void tWinCheckEntry::SetCaret(tEntryBox box, int32_t caret)
{
    tBox &b = fBox[Index(box)];
    b.Caret = std::clamp<int32_t>(caret, 0, int32_t(b.Text.size()));
}

void tWinCheckEntry::SetText(tEntryBox box, const QString &text)
{
    tBox &b = fBox[Index(box)];
    b.Text = text;
    b.Caret = int32_t(text.size());
}

QString tWinCheckEntry::CountText() const
{
    return QStringLiteral("%1/%2").arg(WinningCount()).arg(BonusCount());
}

QString tWinCheckEntry::ListText(const std::vector<uint8_t> &numbers)
{
    QStringList parts;
    for (uint8_t n : numbers)
        parts << TwoDigitText(n);
    return parts.join(u'-');
}

void tWinCheckEntry::RebuildSet(tEntryBox box)
{
    tBox &b = fBox[Index(box)];
    b.Set.Clear();
    for (const tTextNumber &n : TextNumbers(b.Text)) {
        // Numbers above the top and repeats are skipped without touching the text, so the set can
        // hold fewer numbers than the text shows.
        if (n.Value > fTop || b.Set.Has(n.Value))
            continue;
        if (box == tEntryBox::Bonus && fBox[0].Set.Has(n.Value))
            continue;
        b.Set.Add(n.Value);
    }
}

void tWinCheckEntry::RewriteBoxes()
{
    for (tBox &b : fBox) {
        // Each text becomes its set in ascending order joined by "-", which drops anything the set
        // left out and puts the caret at the end.
        b.Text = ListText(b.Set.Sorted());
        b.Caret = int32_t(b.Text.size());
    }
}

void tWinCheckEntry::SetSets(const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus)
{
    fBox[0].Set.Clear();
    fBox[1].Set.Clear();
    // Limits apply in input order: later numbers past the limit are dropped, and a bonus number
    // that is also a winning one is dropped before it counts against the bonus limit.
    for (uint8_t n : winning)
        if (fBox[0].Set.Count() < kWinningLimit)
            fBox[0].Set.Add(n);
    for (uint8_t n : bonus)
        if (!fBox[0].Set.Has(n) && fBox[1].Set.Count() < kBonusLimit)
            fBox[1].Set.Add(n);
    RewriteBoxes();
}

void tWinCheckEntry::Insert(tBox &b, QChar c)
{
    b.Text.insert(b.Caret, c);
    ++b.Caret;
}

void tWinCheckEntry::Completed(tEntryBox box)
{
    tBox &b = fBox[Index(box)];
    // The caret stands just after the two digits that closed the number, so they start two places
    // back.
    const int32_t start = b.Caret - 2;
    const int32_t value = (b.Text[start].unicode() - u'0') * 10 + (b.Text[start + 1].unicode() - u'0');
    bool elsewhere = false;
    // The new number is not in the set yet, so the repeat search goes over the text's other
    // numbers by their start.
    for (const tTextNumber &n : TextNumbers(b.Text))
        if (n.Start != start && n.Value == value)
            elsewhere = true;
    const bool refused = value > fTop || elsewhere || (box == tEntryBox::Bonus && fBox[0].Set.Has(value));
    if (refused) {
        // Neither digit stays, nor the "-" that led to them.
        const int32_t from = start > 0 ? start - 1 : start;
        b.Text.remove(from, b.Caret - from);
        b.Caret = from;
        // If the removal left a dash at the very start of the text, it goes too.
        if (b.Caret < b.Text.size() && b.Text[b.Caret] == u'-' && b.Caret == 0)
            b.Text.remove(0, 1);
        RebuildSet(box);
        return;
    }
    // A new winning number leaves the bonus box: it is removed from the bonus set and the bonus
    // text is rewritten.
    if (box == tEntryBox::Winning && fBox[1].Set.Has(value)) {
        fBox[1].Set.Remove(value);
        fBox[1].Text = ListText(fBox[1].Set.Sorted());
        fBox[1].Caret = int32_t(fBox[1].Text.size());
    }
    RebuildSet(box);
}

tEntryAction tWinCheckEntry::Key(tEntryBox box, char16_t key)
{
    tBox &b = fBox[Index(box)];
    b.Caret = std::clamp<int32_t>(b.Caret, 0, int32_t(b.Text.size()));

    if (key == kBackspace) {
        if (b.Caret > 0) {
            b.Text.remove(b.Caret - 1, 1);
            --b.Caret;
            RebuildSet(box);
        }
        return tEntryAction::None;
    }

    const bool digit = key >= u'0' && key <= u'9';
    const bool separator = key == u' ' || key == u',' || key == u'.' || key == u'/' || key == u'-';
    const bool enter = key == kEnter;
    if (!digit && !separator && !enter)
        return tEntryAction::None;

    // A full box takes nothing more but Backspace; Enter still finishes it.
    if (!enter && b.Caret >= 3 * Limit(box) - 1)
        return tEntryAction::None;

    if (separator || enter) {
        const bool atStartOrAfterDash = b.Caret == 0 || b.Text[b.Caret - 1] == u'-';
        // A lone digit after a dash or at the start is padded: "12-5" followed by "," becomes
        // "12-05" and completes 05.
        if (!atStartOrAfterDash && DigitAt(b.Text, b.Caret - 1) && !DigitAt(b.Text, b.Caret - 2)) {
            // A single digit becomes two with a leading zero.
            b.Text.insert(b.Caret - 1, u'0');
            ++b.Caret;
            Completed(box);
        }
        if (!enter)
            return tEntryAction::None; // the "-" comes with the next digit
        RebuildSet(box);
        RewriteBoxes();
        return box == tEntryBox::Winning ? tEntryAction::FocusBonus : tEntryAction::CheckNow;
    }

    // A digit.
    if (DigitAt(b.Text, b.Caret - 1) && DigitAt(b.Text, b.Caret - 2)) {
        if (b.Caret >= 3 * Limit(box) - 2)
            return tEntryAction::None; // no room for another number
        Insert(b, u'-');
    }
    if (DigitAt(b.Text, b.Caret))
        b.Text.remove(b.Caret, 1); // typed over
    Insert(b, QChar(key));
    // Completed runs only when the digit just typed is the second of its number: a digit two back
    // and none three back.
    if (DigitAt(b.Text, b.Caret - 2) && !DigitAt(b.Text, b.Caret - 3))
        Completed(box);
    return tEntryAction::None;
}

tEntryAction tWinCheckEntry::Keys(tEntryBox box, const QString &keys)
{
    tEntryAction last = tEntryAction::None;
    for (QChar c : keys) {
        char16_t k = c.unicode();
        // Backspace and line ends map to the key codes Key expects; only the last key's action is
        // returned.
        if (k == u'\b')
            k = kBackspace;
        else if (k == u'\r' || k == u'\n')
            k = kEnter;
        last = Key(box, k);
    }
    return last;
}
