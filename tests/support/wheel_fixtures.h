#pragma once
// Wheels the tests of several layers build.

#include "core/combinatorics.h"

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
