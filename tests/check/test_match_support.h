#pragma once
// Shared by the match engine tests: drawings held in vectors, and the plain walk the checking
// windows describe, which the engine must reproduce.
#include "check/matchengine.h"

#include "base/davutils.h"
#include "core/filteredwheel.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace matchtest {

struct tDrawn {
    std::vector<uint8_t> Main;
    std::vector<uint8_t> Bonus;
    bool ZeroBased = false;

    tDrawnNumbers View() const { return {Main, Bonus, ZeroBased}; }
};

inline std::vector<tDrawnNumbers> Views(const std::vector<tDrawn> &draws)
{
    std::vector<tDrawnNumbers> v;
    for (const tDrawn &d : draws)
        v.push_back(d.View());
    return v;
}

// A wheel of the given numbers, the first `power` of them power numbers.
inline tWheelDef MakeDef(int pick, const std::vector<uint8_t> &numbers, int power = 0)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = int(numbers.size());
    def.PowerCount = power;
    def.RangeTop = 99;
    def.Numbers[0] = uint8_t(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        def.Numbers[i + 1] = numbers[i];
    return def;
}

// Each ticket in order from GetCombination(…, 1), its main and bonus matches from
// CountCommonBytes against the drawn lists as they stand.
template <typename Visit>
void Walk(tFilteredWheel &wheel, const tDrawn &d, Visit visit)
{
    const int64_t n = wheel.CombinationCount();
    tPositions numbers{};
    for (int64_t i = 1; i <= n; ++i) {
        wheel.GetCombination(numbers, i);
        const int m = CountCommonBytes(numbers.data(), wheel.Pick(), d.Main.data(), int32_t(d.Main.size()));
        const int b = CountCommonBytes(numbers.data(), wheel.Pick(), d.Bonus.data(), int32_t(d.Bonus.size()));
        visit(i, m, b);
    }
}

inline tMatchTally WalkTally(tFilteredWheel &wheel, const tDrawn &d)
{
    tMatchTally t;
    Walk(wheel, d, [&](int64_t, int m, int b) { ++t.Cell(m, b); });
    return t;
}

inline std::vector<tWinningTicket> WalkWinners(tFilteredWheel &wheel, const tDrawn &d, const tPrizeCategories &prizes)
{
    std::vector<tWinningTicket> out;
    Walk(wheel, d, [&](int64_t i, int m, int b) {
        if (prizes.Enabled(m, 0) || (b > 0 && prizes.Enabled(m, b)))
            out.push_back({i, m, b});
    });
    return out;
}

inline std::string Describe(const tDrawn &d)
{
    std::ostringstream s;
    for (uint8_t v : d.Main)
        s << int(v) << ' ';
    s << "+ ";
    for (uint8_t v : d.Bonus)
        s << int(v) << ' ';
    if (d.ZeroBased)
        s << "(zero-based)";
    return s.str();
}

inline std::string Differences(const tMatchTally &got, const tMatchTally &expected)
{
    std::ostringstream s;
    for (int m = 0; m <= kMaxMainMatches; ++m)
        for (int b = 0; b <= kMaxBonusMatches; ++b)
            if (got.At(m, b) != expected.At(m, b))
                s << "(" << m << ", " << b << "): " << got.At(m, b) << " instead of " << expected.At(m, b) << "\n";
    return s.str();
}

} // namespace matchtest
