/*
 * Models a number picker for a wheel: n slots filled from a low–high range, split into a first
 * block of m_p slots and a second block, each kept ascending, with running tallies of odd numbers
 * and of numbers at or below the split. The constructor seeds the slots from the wheel's stored
 * list and, when a history is open, copies its skip and hit counts. The fill methods add numbers
 * at random, by those counts, by a mix of hit bands or by the history's ranking. Keyboard entry
 * builds two-digit numbers and toggles them. The remaining members turn this state into captions
 * and map numbers to grid cells, keys and slots for a view. tNumRangeRules checks edits to the
 * range.
 */
#include "ui/pickermodel.h"

#include "ui/davutils_ui.h"

#include <QLocale>
#include <algorithm>
#include <chrono>
#include <QCoreApplication>

// Seeded from clock ticks, so each instance gives a different, unrepeatable sequence; a
// tRandomSource handed to tPickerModel replaces it when draws must be predictable.
tClockRandom::tClockRandom()
    : m_engine(
        static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{}

int tClockRandom::Below(int n)
{
    // n of 1 or less returns 0 without drawing, which also keeps the distribution from being built
    // with an upper bound below 0.
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

namespace {

QString TwoDigits(int v)
{
    // Zero-pads to two digits: 5 gives "05" and 12 gives "12".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// NumberCount is clamped to 1..100 and PowerCount to 0..m_n; for example, a NumberCount of 120
// gives 100 slots.
tPickerModel::tPickerModel(const tWheelDef &def, tQvh *history, const tSettings &settings,
                           std::shared_ptr<tRandomSource> random)
    : m_k(def.Pick), m_n(std::clamp<int>(def.NumberCount, 1, 100)), m_p(std::clamp<int>(def.PowerCount, 0, m_n)),
      m_randomBalance(settings.RandomBalance), m_handedOver(settings.HandedOver),
      m_random(random ? std::move(random) : std::make_shared<tClockRandom>()), m_def(def)
{
    m_opening = def.Numbers;
    m_low = settings.LowRange;
    // With no usable HighRange the top is at least min(n, 99); for example, n 10 with HighRange 0
    // gives a high of 10.
    m_high = std::max(settings.HighRange, std::min(m_n, 99));
    // The history is used only when it is open and has drawings; its high number then replaces the
    // one from the settings.
    if (history && history->IsOpen() && history->DrawingCount() > 0) {
        m_history = history;
        m_high = history->HighNumber();
        if (history->IsPowerGame())
            history->SetBonusIncluded(0);
        tSinceCounts since;
        history->DrawingsSince(since, history->DrawingCount());
        // Skip counts are copied for 1..99 and hit counts for 0..100.
        for (int v = 1; v < 100; ++v)
            m_skips[size_t(v)] = since[size_t(v)];
        tNumberCounts hits;
        history->CountRecent(hits, history->RangeLength());
        for (int v = 0; v <= 100; ++v)
            m_hits[size_t(v)] = hits[size_t(v)];
    }
    // Clamping keeps 0 ≤ low ≤ high ≤ 99 before the split is derived from them.
    m_low = std::clamp(m_low, 0, 99);
    m_high = std::clamp(m_high, m_low, 99);
    // The split needs the final range, and ClearPicks must run before the stored numbers are
    // placed into emptied slots.
    ComputeSplit();
    ClearPicks();
    // m_opening[0] holds the count of stored numbers; an entry that is out of range, repeated or
    // beyond n slots is skipped, and the rest go into slots 1, 2, … without Add's block logic.
    const int stored = std::min<int>(m_opening[0], 99);
    for (int i = 1; i <= stored; ++i) {
        const int v = m_opening[size_t(i)];
        if (InRange(v) && !m_picked[size_t(v)] && m_count < m_n) {
            // Keep the stored order: the list was saved in slot order.
            ++m_count;
            m_slots[size_t(m_count)] = uint8_t(v);
            m_picked[size_t(v)] = true;
            m_odd += v & 1;
            // m_split is half the range length: for a range of 1-49, split is 24 and split2 is 25,
            // so 1-24 count as low.
            m_lowTally += v <= m_split;
        }
    }
}

void tPickerModel::ComputeSplit()
{
    m_split = (m_high - m_low + 1) / 2;
    m_split2 = (m_high - m_low + 2) / 2;
}

int tPickerModel::SlotOf(int v) const
{
    // IsPicked rejects unpicked numbers before the linear scan; the result is a slot from 1 to n,
    // or 0.
    if (!IsPicked(v))
        return 0;
    for (int i = 1; i <= m_n; ++i)
        if (m_slots[size_t(i)] == v)
            return i;
    return 0;
}

bool tPickerModel::Add(int v)
{
    if (!InRange(v) || IsPicked(v) || IsFull())
        return false;
    // While any slot of the first block is empty the number goes there, otherwise into slots
    // m_p+1..n, so the first block fills first.
    int first = m_p + 1, last = m_n;
    for (int i = 1; i <= m_p; ++i) {
        if (m_slots[size_t(i)] == kEmpty) {
            first = 1;
            last = m_p;
            break;
        }
    }
    // at stops at the first slot that holds more than v; for a block of [3, 9, empty], adding 5
    // gives at 2 and empty 3, and 9 shifts right to give [3, 5, 9].
    int at = first;
    while (at <= last && m_slots[size_t(at)] <= v)
        ++at;
    // Shift the block right from the insertion point to the empty slot that absorbs it.
    int empty = at;
    while (empty <= last && m_slots[size_t(empty)] != kEmpty)
        ++empty;
    for (int i = empty; i > at; --i)
        m_slots[size_t(i)] = m_slots[size_t(i - 1)];
    m_slots[size_t(at)] = uint8_t(v);
    m_picked[size_t(v)] = true;
    ++m_count;
    m_odd += v & 1;
    m_lowTally += v <= m_split;
    return true;
}

bool tPickerModel::Remove(int v)
{
    const int slot = SlotOf(v);
    if (slot == 0)
        return false;
    m_picked[size_t(v)] = false;
    // The gap is closed within the number's own block and that block's last slot is emptied;
    // removing 7 from [4, 7, 12] gives [4, 12, empty].
    const int last = slot <= m_p ? m_p : m_n;
    for (int i = slot; i < last; ++i)
        m_slots[size_t(i)] = m_slots[size_t(i + 1)];
    m_slots[size_t(last)] = kEmpty;
    --m_count;
    // Both decrements are guarded so the tallies cannot go below zero.
    if ((v & 1) && m_odd > 0)
        --m_odd;
    if (v <= m_split && m_lowTally > 0)
        --m_lowTally;
    return true;
}

bool tPickerModel::Toggle(int v)
{
    return IsPicked(v) ? Remove(v) : Add(v);
}

void tPickerModel::ClearPicks()
{
    m_slots.fill(kEmpty);
    // Slot 0 holds n, the same layout as the stored list and NumberList, where index 0 is the
    // count.
    m_slots[0] = uint8_t(m_n);
    m_picked.fill(false);
    m_count = m_odd = m_lowTally = 0;
    ResetKeyEntry();
}

// ---------------------------------------------------------------------------------------------
// Fills

bool tPickerModel::FillOffered(tFillMethod method) const
{
    // Methods whose enum value is below 2 need no history; the others need one, and the two Keen
    // methods also need its scoreboard.
    const int tag = int(method);
    if (tag < 2)
        return true;
    if (!m_history)
        return false;
    if (method == tFillMethod::KeenBalanced || method == tFillMethod::KeenNotBalanced)
        return m_history->HasScoreboard();
    return true;
}

QString tPickerModel::FillCaption(tFillMethod method) const
{
    switch (method) {
    case tFillMethod::BalancedRandom:
        return QCoreApplication::translate("tPickerModel", "&Balanced Random");
    case tFillMethod::Random:
        return QCoreApplication::translate("tPickerModel", "&Random Numbers");
    case tFillMethod::MostHitting:
        return QCoreApplication::translate("tPickerModel", "&Most Hitting Numbers");
    case tFillMethod::LeastHitting:
        return QCoreApplication::translate("tPickerModel", "&Least Hitting Numbers");
    case tFillMethod::MostRecent:
        return QCoreApplication::translate("tPickerModel", "Most R&ecent Numbers");
    case tFillMethod::Oldest:
        return QCoreApplication::translate("tPickerModel", "&Oldest Numbers");
    case tFillMethod::SpecialMix:
        return QCoreApplication::translate("tPickerModel", "&Special Mix");
    case tFillMethod::KeenBalanced:
        // The caption prefix depends on whether a history is present and has not been handed over.
        return m_history && !m_handedOver ? QCoreApplication::translate("tPickerModel", "O* Keen &Picks (Balanced)")
                                          : QCoreApplication::translate("tPickerModel", "O1 Keen &Picks (Balanced)");
    case tFillMethod::KeenNotBalanced:
        return m_history && !m_handedOver ? QCoreApplication::translate("tPickerModel", "O* Keen Picks (Not Balanced)")
                                          : QCoreApplication::translate("tPickerModel", "O1 Keen Picks (Not Balanced)");
    }
    return QString();
}

QString tPickerModel::FillHint(tFillMethod method)
{
    // BalancedRandom and the Keen methods have no hint and get an empty string.
    switch (method) {
    case tFillMethod::Random:
        return QCoreApplication::translate("tPickerModel", "Selects random numbers.");
    case tFillMethod::MostHitting:
        return QCoreApplication::translate("tPickerModel", "Select numbers that have hit the most.");
    case tFillMethod::LeastHitting:
        return QCoreApplication::translate("tPickerModel", "Select numbers that have hit the least.");
    case tFillMethod::MostRecent:
        return QCoreApplication::translate("tPickerModel", "Selects numbers that have hit most recently.");
    case tFillMethod::Oldest:
        return QCoreApplication::translate("tPickerModel", "Selects numbers that have skipped the most drawings.");
    case tFillMethod::SpecialMix:
        return QCoreApplication::translate(
            "tPickerModel", "Randomly Selects 1/3rd Most Hitting Numbers, 1/3rd Mid range hitting numbers, "
                            "and 1/3rd lowest hitting numbers.");
    default:
        return QString();
    }
}

bool tPickerModel::HistoryRangeMatches(QString &message) const
{
    // The low bound must be 1 minus ZeroBased(), so 1 for a history whose ZeroBased() is 0; the
    // high bound must equal the history's high number.
    const bool lowOk = m_history && m_low == 1 - m_history->ZeroBased();
    const bool highOk = m_history && m_high == m_history->HighNumber();
    if (lowOk && highOk)
        return true;
    QString which;
    if (!lowOk && !highOk)
        which = QCoreApplication::translate("tPickerModel", "The LOW and HIGH range settings do not match.");
    else if (lowOk)
        which = QCoreApplication::translate("tPickerModel", "The HIGH range setting does not match.");
    else
        which = QCoreApplication::translate("tPickerModel", "The LOW range setting does not match.");
    message = QCoreApplication::translate(
                  "tPickerModel", "History fill options require that both the LOW and HIGH range settings match the "
                                  "selected history file. ")
              + which
              + QCoreApplication::translate("tPickerModel",
                                            " Please change the range if you want to use these fill options.");
    return false;
}

QString tPickerModel::Fill(tFillMethod method)
{
    // Returns an empty string on success or when the method is not offered, and otherwise the
    // range message; KeenBalanced is not range-checked here.
    if (!FillOffered(method))
        return QString();
    switch (method) {
    case tFillMethod::MostHitting:
    case tFillMethod::LeastHitting:
    case tFillMethod::MostRecent:
    case tFillMethod::Oldest:
    case tFillMethod::SpecialMix:
    case tFillMethod::KeenNotBalanced: {
        QString message;
        if (!HistoryRangeMatches(message))
            return message;
        break;
    }
    default:
        break;
    }
    // A full set is cleared so that the fill starts over; a partial set is kept and added to.
    if (IsFull())
        ClearPicks();
    // When the slots equal the range, for example n 10 over 1-10, every number is taken and no
    // method is needed.
    if (m_n == RangeSize()) {
        AddWholeRange();
        return QString();
    }
    switch (method) {
    case tFillMethod::Random:
        FillRandom();
        break;
    case tFillMethod::BalancedRandom:
        FillBalancedRandom();
        break;
    case tFillMethod::MostHitting:
    case tFillMethod::LeastHitting: {
        int count = 0;
        // Hits sort descending for MostHitting and ascending for LeastHitting; skips sort
        // descending for Oldest, ascending for MostRecent.
        const auto order = OrderBy(m_hits, method == tFillMethod::MostHitting, count);
        FillOrdered(order, count);
        break;
    }
    case tFillMethod::MostRecent:
    case tFillMethod::Oldest: {
        int count = 0;
        const auto order = OrderBy(m_skips, method == tFillMethod::Oldest, count);
        FillOrdered(order, count);
        break;
    }
    case tFillMethod::SpecialMix:
        FillSpecialMix();
        break;
    case tFillMethod::KeenBalanced:
        FillKeenBalanced();
        break;
    case tFillMethod::KeenNotBalanced:
        FillKeenNotBalanced();
        break;
    }
    return QString();
}

void tPickerModel::AddWholeRange()
{
    for (int v = m_low; v <= m_high; ++v)
        Add(v);
}

// Add refuses repeats, so a repeated draw costs only another turn of the loop.
void tPickerModel::FillRandom()
{
    // A range smaller than the slots can never fill them; stop once it is used up.
    while (!IsFull() && m_count < RangeSize())
        Add(RandomIn(m_low, m_high));
}

void tPickerModel::FillBalancedRandom()
{
    // tolerance is the balance setting plus one.
    const int tolerance = m_randomBalance + 1;
    auto passes = [&](int v) {
        const int c = m_count;
        // Numbers are accepted freely until half the slots are filled; after that, a candidate's
        // parity group and half group, counted with it, must lie within h ± tolerance, where h =
        // count / 2. With c 6, five odd numbers and a tolerance of 1, h is 3, so an odd candidate
        // (6 > 4) fails.
        if (c < m_n / 2)
            return true;
        const int h = c / 2;
        const int sameParity = ((v & 1) ? m_odd : c - m_odd) + 1;
        const int sameHalf = (v <= m_split ? m_lowTally : c - m_lowTally) + 1;
        return sameParity >= h - tolerance && sameParity <= h + tolerance && sameHalf >= h - tolerance
               && sameHalf <= h + tolerance;
    };
    const int size = RangeSize();
    while (!IsFull() && m_count < size) {
        int v = RandomIn(m_low, m_high);
        bool found = false;
        // Linear probing from the drawn number wraps from high to low, with at most one probe per
        // number in the range.
        for (int probe = 0; probe < size; ++probe) {
            if (probe > 0)
                v = v == m_high ? m_low : v + 1;
            if (!IsPicked(v) && passes(v)) {
                found = true;
                break;
            }
        }
        (void)found; // without a passing number the last probe is taken as it is
        Add(v);
    }
}

std::array<int, 100> tPickerModel::OrderBy(const std::array<int64_t, 101> &key, bool descending, int &count) const
{
    std::array<int, 100> order{};
    // Only 1..min(HighNumber, 99) are ordered, and none without a history; stable_sort keeps tied
    // numbers in ascending order.
    const int top = m_history ? std::min(m_history->HighNumber(), 99) : 0;
    count = 0;
    for (int v = 1; v <= top; ++v)
        order[size_t(count++)] = v;
    std::stable_sort(order.begin(), order.begin() + count, [&](int a, int b) {
        return descending ? key[size_t(a)] > key[size_t(b)] : key[size_t(a)] < key[size_t(b)];
    });
    return order;
}

void tPickerModel::FillOrdered(const std::array<int, 100> &order, int count)
{
    // Stops at the end of the list or when full; Add skips numbers already picked or out of range.
    for (int i = 0; i < count && !IsFull(); ++i)
        Add(order[size_t(i)]);
}

void tPickerModel::FillSpecialMix()
{
    int count = 0;
    const auto order = OrderBy(m_hits, true, count);
    // List positions 1 … HighNumber; position 0 and every later position hold 0.
    std::array<int, 256> list{};
    for (int i = 0; i < count; ++i)
        list[size_t(i + 1)] = order[size_t(i)];
    auto positionOf = [&](int v) {
        for (int i = 1; i <= count; ++i)
            if (list[size_t(i)] == v)
                return i;
        return 0;
    };
    // For a high of 49, band is 17, so positions 1-17, 18-34 and 35-51 make up the three hit
    // bands; quota is a third of the slots.
    const int band = std::max(1, (m_high + 2) / 3);
    const int quota = m_n / 3;
    std::array<int, 3> counters{};
    // Picks already in the slots count toward their bands first.
    for (int i = 1; i <= m_n; ++i) {
        const int v = m_slots[size_t(i)];
        if (v == kEmpty)
            continue;
        const int pos = positionOf(v);
        const int b = pos > 0 ? (pos - 1) / band : -1;
        if (b >= 0 && b < 3)
            ++counters[size_t(b)];
    }
    int budget = 100000;
    while (!IsFull() && budget > 0) {
        for (int k = 0; k < 3 && !IsFull() && budget > 0; ++k) {
            // Each band keeps drawing until its counter passes quota, so with n 12 (quota 4) a
            // band takes up to 5 before the next starts. Positions begin at m_low + k·band, and
            // budget caps the total number of draws at 100000.
            do {
                const int position = m_low + k * band + m_random->Below(band);
                --budget;
                const int v = position >= 0 && position < int(list.size()) ? list[size_t(position)] : 0;
                if (!IsPicked(v) && v <= m_high && Add(v))
                    ++counters[size_t(k)];
            } while (!IsFull() && counters[size_t(k)] <= quota && budget > 0);
        }
    }
}

void tPickerModel::FillKeenBalanced()
{
    // Only offered when a scoreboard exists, which implies a history, so m_history is set here; x
    // counts the excluded numbers.
    const tNumberSet excluded = m_history->ExcludedNumbers();
    const tNumberSet forced = m_history->ForcedNumbers();
    const tRanking &ranking = m_history->Ranking();
    const int top = std::min(m_history->HighNumber(), 99);
    int x = 0;
    for (int v = 0; v < 104; ++v)
        x += excluded.Has(v);
    auto ranked = [&](int i) {
        return i >= 1 && i <= int(ranking.Numbers.size()) ? ranking.Numbers[size_t(i - 1)] : 0;
    };

    // If the slots can hold every number that is not excluded, those numbers are all taken and the
    // ranking is not used.
    if (m_n >= RangeSize() - x) {
        for (int v = 1; v <= top; ++v)
            if (!excluded.Has(v))
                Add(v);
        return;
    }
    // Forced numbers go in first; the parity and half counts then start from them.
    for (int v = 0; v < 104; ++v)
        if (forced.Has(v))
            Add(v);
    int odd = 0, low = 0;
    for (int v = 1; v <= top; ++v) {
        if (IsPicked(v)) {
            odd += v & 1;
            low += v <= m_split;
        }
    }
    const int h = m_n / 2;
    // Up to 10 passes in rank order accept a number while its parity group and half group hold
    // fewer than h + 2 numbers; with n 10, h is 5, so up to 7 odd numbers. A last unrestricted
    // pass fills any slots that remain.
    for (int pass = 0; pass < 10 && !IsFull(); ++pass) {
        for (int i = 1; i <= top && !IsFull(); ++i) {
            const int v = ranked(i);
            if (v == 0 || IsPicked(v) || excluded.Has(v))
                continue;
            const bool parityOk = (v & 1) ? odd < h + 2 : (m_count - odd) < h + 2;
            const bool halfOk = v <= m_split ? low < h + 2 : (m_count - low) < h + 2;
            if (parityOk && halfOk && Add(v)) {
                odd += v & 1;
                low += v <= m_split;
            }
        }
    }
    for (int i = 1; i <= top && !IsFull(); ++i) {
        const int v = ranked(i);
        if (v != 0 && !IsPicked(v) && !excluded.Has(v))
            Add(v);
    }
}

void tPickerModel::FillKeenNotBalanced()
{
    const tNumberSet excluded = m_history->ExcludedNumbers();
    const tNumberSet forced = m_history->ForcedNumbers();
    const tRanking &ranking = m_history->Ranking();
    for (int v = 0; v < 104; ++v)
        if (forced.Has(v))
            Add(v);
    // top is also bounded by the ranking's size, so the index below stays inside it.
    const int top = std::min<int>({m_history->HighNumber(), 99, int(ranking.Numbers.size())});
    for (int i = 1; i <= top && !IsFull(); ++i) {
        const int v = ranking.Numbers[size_t(i - 1)];
        if (InRange(v) && !IsPicked(v) && !excluded.Has(v))
            Add(v);
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard entry

void tPickerModel::ResetKeyEntry()
{
    m_keyDigits = m_keyTens = m_keyUnits = m_keyPreview = 0;
}

tKeyEntryResult tPickerModel::KeyPress(QChar ch)
{
    tKeyEntryResult result;
    // The number previewed by the previous key is returned for unhighlighting.
    if (InRange(m_keyPreview) && m_keyDigits > 0)
        result.Unhighlight = m_keyPreview;
    // The '9' bound rejects digits that isDigit accepts outside ASCII; any such key resets entry.
    if (!ch.isDigit() || ch.unicode() > '9') {
        ResetKeyEntry();
        return result;
    }
    const int d = ch.unicode() - '0';
    // Keys alternate between tens and units. A new tens digit keeps the previous units unless the
    // result would leave the range; with range 1-49, '4' previews 40 and a following '2' toggles
    // 42.
    if (m_keyDigits == 0 || m_keyDigits == 2) {
        m_keyTens = d;
        m_keyDigits = 1;
        if (!InRange(m_keyTens * 10 + m_keyUnits))
            m_keyUnits = 0;
    } else {
        m_keyUnits = d;
        m_keyDigits = 2;
    }
    const int number = m_keyTens * 10 + m_keyUnits;
    int slot = SlotOf(number);
    // With the number not picked, the preview points at the first empty slot.
    for (int i = 1; slot == 0 && i <= m_n; ++i)
        if (m_slots[size_t(i)] == kEmpty)
            slot = i;
    // A lone tens digit of 0 is allowed for entering 1-9; otherwise an out-of-range number such as
    // 70 (from '7') clears its slot and resets entry.
    if (InRange(number) || (m_keyDigits == 1 && m_keyTens == 0)) {
        result.PreviewSlot = slot;
    } else {
        result.ClearedSlot = slot;
        ResetKeyEntry();
        return result;
    }
    if (m_keyDigits == 2) {
        if (InRange(number) && Toggle(number))
            result.Toggled = number;
        m_keyDigits = 0;
    }
    if (InRange(number)) {
        m_keyPreview = number;
        result.Preview = number;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Range, make, texts, geometry

bool tPickerModel::ApplyRange(int low, int high)
{
    // The range is clamped and the picks cleared whatever the result; the return tells whether low
    // is 0 or 1.
    m_low = std::clamp(low, 0, 99);
    m_high = std::clamp(high, m_low, 99);
    ComputeSplit();
    ClearPicks();
    return m_low == 0 || m_low == 1;
}

bool tPickerModel::Changed() const
{
    // Compares slots 1..n with the stored list, which was saved in slot order.
    for (int i = 1; i <= m_n; ++i)
        if (m_slots[size_t(i)] != m_opening[size_t(i)])
            return true;
    return false;
}

std::array<uint8_t, 100> tPickerModel::NumberList() const
{
    std::array<uint8_t, 100> list{};
    list[0] = uint8_t(m_n);
    // Index 0 holds n and then the slots follow, the same layout the constructor reads from
    // def.Numbers.
    for (int i = 1; i <= std::min(m_n, 99); ++i)
        list[size_t(i)] = m_slots[size_t(i)];
    return list;
}

QString tPickerModel::HeaderTitle() const
{
    // All three %1 markers take the same value, m_k.
    return QCoreApplication::translate("tPickerModel", "Pick %1 Win %1 with %1 Right %2")
        .arg(m_k)
        .arg(WheelCode(m_k, m_n, m_p));
}

QString tPickerModel::HeaderCount() const
{
    // Counts C(n-p, k-p); for k 6, n 10 and p 0 this gives 210 with no suffix, and counts above
    // 999 add BigNumberText in brackets.
    const int64_t count = Binomial(m_n - m_p, m_k - m_p);
    QString suffix;
    if (count > 999)
        suffix = QStringLiteral(" (%1)").arg(BigNumberText(count));
    return QCoreApplication::translate("tPickerModel", "%1 Combinations%2")
        .arg(QLocale().toString(qlonglong(count)), suffix);
}

QString tPickerModel::HeaderNumbers() const
{
    return QCoreApplication::translate("tPickerModel", "Your %1 Numbers to Wheel").arg(m_n);
}

QString tPickerModel::Instruction() const
{
    return QCoreApplication::translate("tPickerModel", "Click your %1 numbers").arg(m_n);
}

QString tPickerModel::CountText() const
{
    return QCoreApplication::translate("tPickerModel", "%1 of %2").arg(m_count).arg(m_n);
}

QString tPickerModel::OddEvenText() const
{
    return QStringLiteral("O / E: %1 / %2").arg(m_odd).arg(m_count - m_odd);
}

QString tPickerModel::LowHighText() const
{
    return QStringLiteral("L / H: %1 / %2").arg(m_lowTally).arg(m_count - m_lowTally);
}

QString tPickerModel::RangeCaption() const
{
    return QCoreApplication::translate("tPickerModel", "Range %1-%2").arg(TwoDigits(m_low), TwoDigits(m_high));
}

QString tPickerModel::RangeHint() const
{
    return QCoreApplication::translate("tPickerModel",
                                       "Number Range is set for %1 to %2. Click here to change the range.")
        .arg(TwoDigits(m_low), TwoDigits(m_high));
}

QString tPickerModel::LowHighHint() const
{
    return QCoreApplication::translate("tPickerModel", "Selected Low [%1-%2] and High Numbers [%3-%4].")
        .arg(m_low)
        .arg(m_split)
        .arg(m_split2)
        .arg(m_high);
}

QString tPickerModel::GameName() const
{
    return m_history ? m_history->GameName() : QString();
}

QRect tPickerModel::GridCell(int v)
{
    // Numbers run down columns of ten on a pitch of 29 by 24 pixels with margins of 4 and 5, each
    // cell 26 by 20; 37 is column 3, row 7, at (91, 173).
    const int left = (v / 10) * 29 + 4;
    const int top = (v % 10) * 24 + 5;
    return QRect(QPoint(left, top), QPoint(left + 25, top + 19));
}

int tPickerModel::GridWidth() const
{
    // One 29-pixel column per ten up to high, plus 3; a high of 49 gives 148.
    return (m_high / 10) * 29 + 29 + 3;
}

int tPickerModel::NumberAt(int x, int y) const
{
    if (x < 4 || y < 5 || x >= GridWidth() || y >= kGridHeight)
        return -1;
    // Inverse of GridCell; a point in the gap between cells maps to the cell to its left or above,
    // so (95, 180) gives 37.
    const int column = (x - 4) / 29;
    const int row = (y - 5) / 24;
    if (row >= 10 || column > 10)
        return -1;
    const int v = column * 10 + row;
    return InRange(v) ? v : -1;
}

int tPickerModel::FocusAfterKey(int from, int key) const
{
    // Up and Down move by 1 within a column, Left and Right by 10 across columns; a move that
    // would leave the range stays put, and other keys return -1.
    int step = 0;
    switch (key) {
    case Qt::Key_Home:
        return m_low;
    case Qt::Key_End:
        return m_high;
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Left:
        step = -10;
        break;
    case Qt::Key_Right:
        step = 10;
        break;
    default:
        return -1;
    }
    if (!InRange(from))
        return m_low;
    return InRange(from + step) ? from + step : from;
}

int tPickerModel::CellState(int v, bool hovered) const
{
    if (!InRange(v))
        return -1;
    const int slot = SlotOf(v);
    // 0 is unpicked, 2 is a first-block slot and 4 is a second-block slot, plus 1 when hovered.
    const int base = slot == 0 ? 0 : slot <= m_p ? 2 : 4;
    return base + (hovered ? 1 : 0);
}

int tPickerModel::SlotAt(int x, int y, int pitchX, int pitchY) const
{
    if (x < 0 || y < 0 || pitchX <= 0 || pitchY <= 0)
        return 0;
    // Slots run 20 to a row from 1; with a pitch of 30 by 20, (65, 25) is column 2, row 1, so slot
    // 23, and a slot beyond n gives 0.
    const int column = x / pitchX;
    const int row = y / pitchY;
    if (column >= 20)
        return 0;
    const int slot = row * 20 + 1 + column;
    return slot <= m_n ? slot : 0;
}

// ---------------------------------------------------------------------------------------------

tNumRangeRules::tNumRangeRules(int low, int high, int n, int maxHigh)
    : m_low(low), m_high(high), m_n(n), m_maxHigh(maxHigh)
{
    // highMin keeps at least n numbers in the range; low 1 with n 10 gives 10, and lowMax is high
    // - n, at least 1.
    m_lowMax = std::max(high - n, 1);
    m_highMin = n + low - 1;
}

QString tNumRangeRules::LowestText() const
{
    return QCoreApplication::translate("tNumRangeRules", "(0 to %1)").arg(m_lowMax);
}

QString tNumRangeRules::HighestText() const
{
    return QCoreApplication::translate("tNumRangeRules", "(%1 to %2)").arg(m_highMin).arg(m_maxHigh);
}

void tNumRangeRules::Changed(const QString &lowText, const QString &highText)
{
    auto allDigits = [](const QString &t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    };
    // Text that is empty or holds any non-digit leaves the previous bounds in place.
    if (!allDigits(lowText) || !allDigits(highText))
        return;
    // At most four digits are read, and high is capped at maxHigh. With low "5", high "49" and n
    // 10, lowMax is 38, highMin is 14 and low stays 5; highMin uses low before it is lowered to
    // lowMax.
    m_low = lowText.left(4).toInt();
    m_high = std::min(highText.left(4).toInt(), m_maxHigh);
    m_lowMax = std::max(m_high - m_n - 1, 1);
    m_highMin = m_low + m_n - 1;
    m_low = std::min(m_low, m_lowMax);
}
