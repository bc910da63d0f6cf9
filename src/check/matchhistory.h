#pragma once
// Drawings of a lottery history as the match engine takes them.
//
// The numbers are copied out of the history, so the set stays valid when the history's range,
// bonus inclusion or file changes afterwards. Record value 0 is always an empty position. A game
// whose numbers start at 0 stores number v as record value v + 1 (see history/qvh.h); its
// drawings here hold the game's own numbers again, as the wheel does, marked zero-based.

#include "check/matchengine.h"

#include <cstdint>
#include <span>
#include <vector>

class tQvh;

class tMatchDrawings
{
public:
    tMatchDrawings() = default;
    // The views point into the set's own block of numbers: it moves, it is not copied.
    tMatchDrawings(const tMatchDrawings &) = delete;
    tMatchDrawings &operator=(const tMatchDrawings &) = delete;
    tMatchDrawings(tMatchDrawings &&) noexcept = default;
    tMatchDrawings &operator=(tMatchDrawings &&) noexcept = default;

    // Drawings first … last (1-based, clamped to the history) with their main numbers and their
    // first bonusUsed bonus numbers (clamped to the game's bonus count). Empty when the history
    // is not open or holds no drawings.
    static tMatchDrawings FromHistory(const tQvh &history, int32_t first, int32_t last, int32_t bonusUsed);
    // The history's range, with the bonus numbers it includes.
    static tMatchDrawings FromRange(const tQvh &history);
    // One drawing, with the bonus numbers the history includes.
    static tMatchDrawings FromDrawing(const tQvh &history, int32_t index);

    std::span<const tDrawnNumbers> Views() const { return m_views; }
    const tDrawnNumbers &operator[](size_t i) const { return m_views[i]; }
    size_t Size() const { return m_views.size(); }
    bool Empty() const { return m_views.empty(); }
    // Drawing number (1-based, in the history) of the first drawing held; 0 when empty.
    int32_t First() const { return m_first; }

private:
    std::vector<uint8_t> m_numbers;
    std::vector<tDrawnNumbers> m_views;
    int32_t m_first = 0;
};
