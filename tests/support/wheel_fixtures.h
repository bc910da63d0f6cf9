#pragma once
// Wheels the tests of several layers build.

#include "core/combinatorics.h"
#include "core/filteredwheel.h"

#include <algorithm>
#include <random>

// A wheel of the numbers first … first + n − 1 in order.
inline tWheelDef SequentialWheel(int pick, int n, int power, int rangeTop, int first = 1)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.PowerCount = power;
    def.RangeTop = rangeTop;
    def.Numbers[0] = uint8_t(n);
    for (int j = 1; j <= n; ++j)
        def.Numbers[size_t(j)] = uint8_t(first + j - 1);
    return def;
}

// A filtered 6-of-49 wheel's kept ranks: a million random ones, sorted, the same every run.
inline tCardinalArray MillionRanks()
{
    std::mt19937_64 rng(49);
    std::uniform_int_distribution<uint32_t> dist(1, uint32_t(Binomial(49, 6)));
    tCardinalArray ranks(1000000);
    for (auto &r : ranks)
        r = dist(rng);
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}
