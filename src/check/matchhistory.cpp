/*
 * Turns a history's drawings into the form the match engine reads. FromRange and FromDrawing only
 * choose the drawings and take the history's bonus inclusion, then pass them to FromHistory.
 * FromHistory copies each drawing's main numbers and then its bonus numbers into one byte block,
 * records how many it took for each, and only then cuts a main span and a bonus span per drawing
 * out of that block.
 */
#include "check/matchhistory.h"

#include "history/qvh.h"

#include <algorithm>

tMatchDrawings tMatchDrawings::FromHistory(const tQvh &history, int32_t first, int32_t last, int32_t bonusUsed)
{
    tMatchDrawings set;
    const int32_t count = history.IsOpen() ? history.DrawingCount() : 0;
    if (count <= 0)
        return set;
    first = std::clamp(first, 1, count);
    last = std::clamp(last, 1, count);
    // Both ends are clamped on their own, so a reversed range gives an empty set; with 100
    // drawings, first 120 and last 50 become 100 and 50.
    if (last < first)
        return set;
    const int32_t mainCount = history.DrawSize();
    const int32_t bonusCount = std::clamp(bonusUsed, 0, history.BonusCount());
    const bool zeroBased = history.ZeroBased() != 0;
    const size_t drawings = size_t(last - first + 1);

    // One block for all numbers: the views point into it, so it is filled before they are made.
    std::vector<uint32_t> mainLength(drawings), bonusLength(drawings);
    set.m_numbers.reserve(drawings * size_t(mainCount + bonusCount));
    for (size_t i = 0; i < drawings; ++i) {
        const tDrawingRef drawing = history.Drawing(first + int32_t(i));
        auto take = [&](int32_t from, int32_t n) {
            uint32_t taken = 0;
            for (int32_t pos = from; pos < from + n; ++pos) {
                const int v = drawing.Number(pos);
                // A zero-based game stores v as v + 1, so its empty positions (record 0) are
                // dropped rather than stored; that is why each drawing's lengths are counted and
                // can fall short of mainCount or bonusCount.
                if (!zeroBased)
                    set.m_numbers.push_back(uint8_t(v)); // 0 stays: an empty position
                else if (v != 0)
                    set.m_numbers.push_back(uint8_t(v - 1));
                else
                    continue;
                ++taken;
            }
            return taken;
        };
        mainLength[i] = take(1, mainCount);
        // The bonus numbers sit in the record right after the main ones, starting at position
        // mainCount + 1.
        bonusLength[i] = take(mainCount + 1, bonusCount);
    }
    set.m_views.reserve(drawings);
    const uint8_t *at = set.m_numbers.data();
    // The spans are laid out in the same order the block was filled: each drawing's main numbers,
    // then its bonus numbers.
    for (size_t i = 0; i < drawings; ++i) {
        const std::span<const uint8_t> main(at, mainLength[i]);
        at += mainLength[i];
        const std::span<const uint8_t> bonus(at, bonusLength[i]);
        at += bonusLength[i];
        set.m_views.push_back({main, bonus, zeroBased});
    }
    set.m_first = first;
    return set;
}

tMatchDrawings tMatchDrawings::FromRange(const tQvh &history)
{
    return FromHistory(history, history.RangeStart(), history.RangeEnd(), history.BonusIncluded());
}

tMatchDrawings tMatchDrawings::FromDrawing(const tQvh &history, int32_t index)
{
    return FromHistory(history, index, index, history.BonusIncluded());
}
