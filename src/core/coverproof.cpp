#include "core/coverproof.h"
#include "core/combinatorics.h"

#include <algorithm>
#include <bit>

namespace coverproof {
namespace {

// C(n, k) in 64 bits for the small arguments used here (n <= 63, k <= 63).
int64_t Choose(int n, int k)
{
    return Binomial(n, k);
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

} // namespace

tProofResult CheckGuarantee(const std::vector<uint64_t> &tickets, int v, int t, int m)
{
    tProofResult result;
    if (v < 1 || v > kMaxPoints || t < 1 || t > m || m > v)
        return result;
    const uint64_t all = (uint64_t(1) << v) - 1;
    for (uint64_t ticket : tickets)
        if (ticket & ~all)
            return result;
    if (tickets.empty()) {
        result.Uncovered = (uint64_t(1) << m) - 1;
        return result;
    }
    // Subsets in Gosper's order; neighbours differ little, so the ticket that met the last one
    // is tried first and the full scan is rare.
    size_t last = 0;
    const uint64_t end = uint64_t(1) << v;
    for (uint64_t s = (uint64_t(1) << m) - 1; s < end;) {
        ++result.Checked;
        if (std::popcount(tickets[last] & s) < t) {
            size_t i = 0;
            while (i < tickets.size() && std::popcount(tickets[i] & s) < t)
                ++i;
            if (i == tickets.size()) {
                result.Uncovered = s;
                return result;
            }
            last = i;
        }
        const uint64_t low = s & (~s + 1);
        const uint64_t ripple = s + low;
        s = (((ripple ^ s) >> 2) / low) | ripple;
    }
    result.Holds = true;
    return result;
}

int64_t SchoenheimBound(int v, int k, int t)
{
    if (t < 1 || k < t || v < k)
        return 0;
    int64_t x = 1;
    for (int i = t - 1; i >= 0; --i)
        x = CeilDiv(int64_t(v - i) * x, k - i);
    return x;
}

int64_t CountingBound(int v, int k, int t, int m)
{
    if (t < 1 || t > m || m > v || k > v || t > k)
        return 0;
    int64_t reach = 0;
    for (int i = t; i <= std::min(k, m); ++i)
        reach += Choose(k, i) * Choose(v - k, m - i);
    return reach == 0 ? 0 : CeilDiv(Choose(v, m), reach);
}

int64_t LowerBound(int v, int k, int t, int m)
{
    if (m == t)
        return std::max(SchoenheimBound(v, k, t), CountingBound(v, k, t, m));
    return CountingBound(v, k, t, m);
}

} // namespace coverproof
