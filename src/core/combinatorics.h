#pragma once
// Combination counts, ranks and the short texts that name a wheel.
//
// Positions are 1-based indexes into a wheel's number list; a combination is k positions in
// ascending order, ordered lexicographically (last position varies fastest); ranks are 1-based.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// A wheel definition, passed by value between windows.
struct tWheelDef {
    int32_t Pick = 0;        // pick size k, 3 … 10
    int32_t NumberCount = 0; // numbers wheeled N, k + 1 … 99
    int32_t PowerCount = 0;  // power numbers P, 0 … k − 2
    int32_t RangeTop = 0;    // top of the range the numbers were picked from; 0 until picked
    // Numbers[0] = count held, Numbers[1 … count] = the numbers, power numbers first.
    std::array<uint8_t, 100> Numbers{};

    bool operator==(const tWheelDef &) const = default;
};

// Place i of a combination is element i − 1; places after k are 0.
using tPositions = std::array<uint8_t, 25>;

constexpr int kMaxTableN = 99;
constexpr int kMaxTableK = 10;

// The one binomial coefficient of the program. C(n, k) exactly: 0 when n < 0, k < 0 or k > n
// (no way to choose), from the count table for k ≤ 10 and n ≤ 99. Throws std::overflow_error
// when the count does not fit in 64 bits (every C(n, k) with n ≤ 66 fits; C(67, 33) does not).
int64_t Binomial(int64_t n, int64_t k);
// The same, empty instead of the exception.
std::optional<int64_t> CheckedBinomial(int64_t n, int64_t k);
// C(n, k) in 128 bits, for the odds; 0 outside as above. Throws std::overflow_error beyond 128
// bits (every C(n, k) with n ≤ 131 fits).
unsigned __int128 Binomial128(int64_t n, int64_t k);

// C(NumberCount − PowerCount, Pick − PowerCount).
int64_t FullWheelCount(const tWheelDef &def);

// The rank-th combination of k positions out of 1 … n. Throws std::out_of_range for a rank
// outside 1 … C(n, k), for k outside 2 … 10 or for n outside k … 99.
void UnrankCombination(int32_t n, int32_t k, int64_t rank, tPositions &positions);

// Steps to the next combination; returns the 0-based index of the changed place, or n − k + 1
// after the last combination (place 1 then holds 0 as an end mark).
inline int32_t NextCombination(tPositions &positions, int32_t n, int32_t k)
{
    int32_t limit = n;
    for (int32_t j = k; j >= 1; --j, --limit) {
        if (positions[j - 1] < limit) {
            uint8_t v = positions[j - 1];
            for (int32_t i = j; i <= k; ++i)
                positions[i - 1] = ++v;
            return j - 1;
        }
    }
    positions[0] = 0;
    return n - k + 1;
}

QString WheelCode(int32_t pick, int32_t numbers, int32_t power);
QString BigNumberText(int64_t value);
QString FullWheelText(const tWheelDef &def);

// Combinations of a full wheel (n numbers, pick k, p power numbers) with exactly m matches when
// h of its numbers are drawn, ph of them power numbers. Impossible factors count as 0.
int64_t MatchingCombinations(int32_t m, int32_t h, int32_t k, int32_t n, int32_t p, int32_t ph);

// Largest sum of k different numbers from 1 … n.
int32_t TopSum(int32_t k, int32_t n);

// Letter code of a number 1 … 104: A … Z, aa … zz, AA … ZZ, aA … zZ.
QString NumberLetters(int32_t v);
