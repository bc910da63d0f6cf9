#pragma once
// The exhaustive check of an abbreviated wheel's guarantee, written apart from the search that
// makes wheels so that a fault in one is not hidden by the same fault in the other: every
// m-subset of the numbers is walked and must meet some ticket in at least t numbers.
// Lower bounds for the number of tickets such a wheel needs.

#include <cstdint>
#include <vector>

namespace coverproof {

constexpr int kMaxPoints = 63;

struct tProofResult {
    bool Holds = false;
    int64_t Checked = 0;       // m-subsets looked at
    uint64_t Uncovered = 0;    // the first m-subset no ticket meets in t numbers; 0 when it holds
};

// Tickets and subsets are bitmasks over the numbers 0 … v − 1. A ticket with a bit at v or
// above fails the check. Needs 1 <= t <= m <= v <= 63.
tProofResult CheckGuarantee(const std::vector<uint64_t> &tickets, int v, int t, int m);

// The Schönheim bound for coverings (every t-subset inside some k-ticket of v numbers):
// ceil(v/k ceil((v−1)/(k−1) … ceil((v−t+1)/(k−t+1)))).
int64_t SchoenheimBound(int v, int k, int t);

// Counting bound for "t if m": the m-subsets divided by the most one ticket can meet in t or more.
int64_t CountingBound(int v, int k, int t, int m);

// The best of the bounds above that holds for "t if m": Schönheim when m = t (it then also
// dominates the count), the counting bound otherwise.
int64_t LowerBound(int v, int k, int t, int m);

} // namespace coverproof
