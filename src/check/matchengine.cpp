#include "check/matchengine.h"

#include "core/filteredwheel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <immintrin.h>
#include <stdexcept>

namespace {

// A set of wheel positions 1 … 99: bit p − 1.
struct tPositionMask {
    uint64_t Lo = 0;
    uint64_t Hi = 0;

    void Set(int32_t position)
    {
        const int32_t bit = position - 1;
        if (bit < 64)
            Lo |= uint64_t(1) << bit;
        else
            Hi |= uint64_t(1) << (bit - 64);
    }
    tPositionMask operator&(const tPositionMask &o) const { return {Lo & o.Lo, Hi & o.Hi}; }
    tPositionMask operator|(const tPositionMask &o) const { return {Lo | o.Lo, Hi | o.Hi}; }
    tPositionMask operator~() const { return {~Lo, ~Hi}; }
    tPositionMask &operator|=(const tPositionMask &o)
    {
        Lo |= o.Lo;
        Hi |= o.Hi;
        return *this;
    }
    int32_t Count() const { return std::popcount(Lo) + std::popcount(Hi); }
};

// The first `count` positions from `first` on.
tPositionMask PositionRun(int32_t first, int32_t count)
{
    tPositionMask m;
    for (int32_t p = first; p < first + count; ++p)
        m.Set(p);
    return m;
}


// Per-drawing counters of the walk: 32 bits suffice (fewer than 2³¹ tickets), and they are
// small enough to stay in the first-level cache for a batch of drawings.
constexpr int32_t kCells = (kMaxMainMatches + 1) * (kMaxBonusMatches + 1);
using tWalkCounters = std::array<uint32_t, kCells>;

// The masks of one drawing, as the walk uses them.
struct tDrawMasks {
    uint64_t MainLo, MainHi, BonusLo, BonusHi;
};

// Up to this many drawings share one pass over the ticket masks: each mask is loaded once for
// all of them, and consecutive counter updates go to different drawings, so they do not wait on
// one another.
constexpr int32_t kBatch = 8;

// Keeps a batch of drawings below about this many ticket checks, so progress (and with it the
// window) is served often even on very large wheels.
constexpr int64_t kBatchChecks = int64_t(1) << 24;

#define MATCH_POPCOUNT(x) __builtin_popcountll(x)

// The walk over kept tickets. Wide: the wheel has more than 64 numbers. Bonus: some drawing of the
// batch has bonus numbers among the wheel's. G drawings at once.
template <bool Wide, bool Bonus, int32_t G>
[[gnu::always_inline]] inline void WalkBody(const uint64_t *lo, const uint64_t *hi, size_t n, const tDrawMasks *draws,
                                            tWalkCounters *counters)
{
    if constexpr (G == 1) {
        // One drawing: four copies of the counters break the chain of updates to the same cell.
        uint32_t part[4][kCells] = {};
        const tDrawMasks dm = draws[0];
        auto cell = [&](size_t i) -> int32_t {
            int32_t m = MATCH_POPCOUNT(lo[i] & dm.MainLo);
            int32_t b = 0;
            if constexpr (Wide)
                m += MATCH_POPCOUNT(hi[i] & dm.MainHi);
            if constexpr (Bonus) {
                b = MATCH_POPCOUNT(lo[i] & dm.BonusLo);
                if constexpr (Wide)
                    b += MATCH_POPCOUNT(hi[i] & dm.BonusHi);
            }
            return m * (kMaxBonusMatches + 1) + b;
        };
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            ++part[0][cell(i)];
            ++part[1][cell(i + 1)];
            ++part[2][cell(i + 2)];
            ++part[3][cell(i + 3)];
        }
        for (; i < n; ++i)
            ++part[0][cell(i)];
        for (int32_t c = 0; c < kCells; ++c)
            counters[0][c] += part[0][c] + part[1][c] + part[2][c] + part[3][c];
    } else {
        for (size_t i = 0; i < n; ++i) {
            const uint64_t l = lo[i];
            const uint64_t h = Wide ? hi[i] : 0;
#pragma GCC unroll 8
            for (int32_t g = 0; g < G; ++g) {
                int32_t m = MATCH_POPCOUNT(l & draws[g].MainLo);
                int32_t b = 0;
                if constexpr (Wide)
                    m += MATCH_POPCOUNT(h & draws[g].MainHi);
                if constexpr (Bonus) {
                    b = MATCH_POPCOUNT(l & draws[g].BonusLo);
                    if constexpr (Wide)
                        b += MATCH_POPCOUNT(h & draws[g].BonusHi);
                }
                ++counters[g][m * (kMaxBonusMatches + 1) + b];
            }
        }
    }
}

using tWalkFn = void (*)(const uint64_t *, const uint64_t *, size_t, const tDrawMasks *, tWalkCounters *);

// Two builds of every walk: one with the processor's population count instruction, chosen at run
// time, and a portable one.
template <bool Wide, bool Bonus, int32_t G>
[[gnu::target("popcnt")]] void WalkFast(const uint64_t *lo, const uint64_t *hi, size_t n, const tDrawMasks *draws,
                                        tWalkCounters *counters)
{
    WalkBody<Wide, Bonus, G>(lo, hi, n, draws, counters);
}

template <bool Wide, bool Bonus, int32_t G>
void WalkPortable(const uint64_t *lo, const uint64_t *hi, size_t n, const tDrawMasks *draws, tWalkCounters *counters)
{
    WalkBody<Wide, Bonus, G>(lo, hi, n, draws, counters);
}

bool HasPopcount()
{
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}

template <int32_t G>
tWalkFn PickWalk(bool wide, bool bonus)
{
    const bool fast = HasPopcount();
    if (wide)
        return bonus ? (fast ? WalkFast<true, true, G> : WalkPortable<true, true, G>)
                     : (fast ? WalkFast<true, false, G> : WalkPortable<true, false, G>);
    return bonus ? (fast ? WalkFast<false, true, G> : WalkPortable<false, true, G>)
                 : (fast ? WalkFast<false, false, G> : WalkPortable<false, false, G>);
}

// The vector walk (processors with 512-bit population counts): eight tickets per step. A
// ticket's category, numbered compactly as main × stride + bonus, becomes a single 1 in one of
// sixteen 4-bit counters of its lane; after fifteen steps (a counter's limit) the nibbles are
// spread into byte counters, and every 255 steps those are added into the drawing's counters.
// There are no stores per ticket, so nothing waits on the cell of the ticket before.
// GCC 12's 512-bit shift intrinsics start from an undefined vector, which it then reports as
// maybe uninitialised; the code here reads nothing uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

constexpr int32_t kVectorCells = 16;
constexpr int32_t kVectorSteps = 15;
constexpr size_t kVectorBlock = 8 * kVectorSteps;
constexpr int32_t kVectorBlocksPerDrain = 255 / kVectorSteps;

// Adds the byte counters of a batch into the drawings' counters and clears them.
[[gnu::target("avx512f")]] void DrainVectorCounters(__m512i *even, __m512i *odd, int32_t count, int32_t stride,
                                                    tWalkCounters *counters)
{
    for (int32_t g = 0; g < count; ++g) {
        alignas(64) uint64_t bytes[2][8];
        _mm512_store_si512(bytes[0], even[g]);
        _mm512_store_si512(bytes[1], odd[g]);
        for (int32_t parity = 0; parity < 2; ++parity)
            for (int32_t lane = 0; lane < 8; ++lane)
                for (int32_t f = 0; f < 8; ++f) {
                    const uint32_t n = uint32_t(bytes[parity][lane] >> (8 * f)) & 0xFFu;
                    const int32_t cell = 2 * f + parity;
                    if (n != 0)
                        counters[g][(cell / stride) * (kMaxBonusMatches + 1) + cell % stride] += n;
                }
        even[g] = odd[g] = _mm512_setzero_si512();
    }
}

template <bool Wide, bool Bonus>
[[gnu::target("avx512f,avx512vpopcntdq")]] void WalkVector(const uint64_t *lo, const uint64_t *hi, size_t blocks,
                                                           const tDrawMasks *draws, int32_t count, int32_t stride,
                                                           tWalkCounters *counters)
{
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i nibbles = _mm512_set1_epi64(int64_t(0x0F0F0F0F0F0F0F0FULL));
    const __m512i strideV = _mm512_set1_epi64(stride);
    __m512i even[kBatch], odd[kBatch]; // byte counters of the even and the odd compact cells
    for (int32_t g = 0; g < count; ++g)
        even[g] = odd[g] = _mm512_setzero_si512();
    int32_t pending = 0;
    for (size_t block = 0; block < blocks; ++block) {
        const uint64_t *l = lo + block * kVectorBlock;
        const uint64_t *h = Wide ? hi + block * kVectorBlock : nullptr;
        for (int32_t g = 0; g < count; ++g) {
            const __m512i mainLo = _mm512_set1_epi64(int64_t(draws[g].MainLo));
            const __m512i mainHi = _mm512_set1_epi64(int64_t(draws[g].MainHi));
            const __m512i bonusLo = _mm512_set1_epi64(int64_t(draws[g].BonusLo));
            const __m512i bonusHi = _mm512_set1_epi64(int64_t(draws[g].BonusHi));
            __m512i acc = _mm512_setzero_si512();
            for (int32_t step = 0; step < kVectorSteps; ++step) {
                const __m512i v = _mm512_loadu_si512(l + 8 * step);
                __m512i cell = _mm512_popcnt_epi64(_mm512_and_si512(v, mainLo));
                __m512i vh = _mm512_setzero_si512();
                if constexpr (Wide) {
                    vh = _mm512_loadu_si512(h + 8 * step);
                    cell = _mm512_add_epi64(cell, _mm512_popcnt_epi64(_mm512_and_si512(vh, mainHi)));
                }
                if constexpr (Bonus) {
                    __m512i b = _mm512_popcnt_epi64(_mm512_and_si512(v, bonusLo));
                    if constexpr (Wide)
                        b = _mm512_add_epi64(b, _mm512_popcnt_epi64(_mm512_and_si512(vh, bonusHi)));
                    cell = _mm512_add_epi64(_mm512_mullo_epi32(cell, strideV), b);
                }
                acc = _mm512_add_epi64(acc, _mm512_sllv_epi64(one, _mm512_slli_epi64(cell, 2)));
            }
            even[g] = _mm512_add_epi64(even[g], _mm512_and_si512(acc, nibbles));
            odd[g] = _mm512_add_epi64(odd[g], _mm512_and_si512(_mm512_srli_epi64(acc, 4), nibbles));
        }
        if (++pending == kVectorBlocksPerDrain) {
            DrainVectorCounters(even, odd, count, stride, counters);
            pending = 0;
        }
    }
    DrainVectorCounters(even, odd, count, stride, counters);
}

#pragma GCC diagnostic pop

using tVectorWalkFn = void (*)(const uint64_t *, const uint64_t *, size_t, const tDrawMasks *, int32_t, int32_t,
                               tWalkCounters *);

std::atomic<bool> gVectorWalkAllowed{true};

bool HasVectorPopcount()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    return has && gVectorWalkAllowed.load(std::memory_order_relaxed);
}

tVectorWalkFn PickVectorWalk(bool wide, bool bonus)
{
    if (wide)
        return bonus ? WalkVector<true, true> : WalkVector<true, false>;
    return bonus ? WalkVector<false, true> : WalkVector<false, false>;
}

// The winners walk over kept tickets, in the same two builds as the counting walk.
using tWinTable = std::array<std::array<bool, kMaxBonusMatches + 1>, kMaxMainMatches + 1>;

template <bool Wide>
[[gnu::always_inline]] inline void CollectWinnersBody(const uint64_t *lo, const uint64_t *hi, size_t n,
                                                      const tDrawMasks &dm, const tWinTable &wins,
                                                      std::vector<tWinningTicket> &out)
{
    for (size_t i = 0; i < n; ++i) {
        int32_t m = MATCH_POPCOUNT(lo[i] & dm.MainLo);
        int32_t b = MATCH_POPCOUNT(lo[i] & dm.BonusLo);
        if constexpr (Wide) {
            m += MATCH_POPCOUNT(hi[i] & dm.MainHi);
            b += MATCH_POPCOUNT(hi[i] & dm.BonusHi);
        }
        if (wins[m][b])
            out.push_back({int64_t(i) + 1, m, b});
    }
}

using tWinnersFn = void (*)(const uint64_t *, const uint64_t *, size_t, const tDrawMasks &, const tWinTable &,
                            std::vector<tWinningTicket> &);

template <bool Wide>
[[gnu::target("popcnt")]] void CollectWinnersFast(const uint64_t *lo, const uint64_t *hi, size_t n,
                                                  const tDrawMasks &dm, const tWinTable &wins,
                                                  std::vector<tWinningTicket> &out)
{
    CollectWinnersBody<Wide>(lo, hi, n, dm, wins, out);
}

template <bool Wide>
void CollectWinnersPortable(const uint64_t *lo, const uint64_t *hi, size_t n, const tDrawMasks &dm,
                            const tWinTable &wins, std::vector<tWinningTicket> &out)
{
    CollectWinnersBody<Wide>(lo, hi, n, dm, wins, out);
}

} // namespace

// ---------------------------------------------------------------------------------------------

int64_t tMatchTally::Total() const
{
    int64_t sum = 0;
    for (int64_t c : Cells)
        sum += c;
    return sum;
}

int64_t tMatchTally::MainTotal(int32_t main) const
{
    int64_t sum = 0;
    for (int32_t b = 0; b <= kMaxBonusMatches; ++b)
        sum += At(main, b);
    return sum;
}

void tPrizeCategories::Enable(int32_t main, int32_t bonus, bool on)
{
    if (bonus < 0 || bonus >= kBonusLimit || main < 0 || main >= 32)
        throw std::out_of_range("tPrizeCategories: category outside 0 … 31 main and 0 … 4 bonus matches");
    if (on)
        MainSets[bonus] |= uint32_t(1) << main;
    else
        MainSets[bonus] &= ~(uint32_t(1) << main);
}

// ---------------------------------------------------------------------------------------------

struct tMatchEngine::tImpl {
    tWheelDef Def;
    int32_t K = 0, N = 0, P = 0;
    bool Filtered = false;
    int64_t Tickets = 0;

    // Which wheel positions hold each number (a number list may repeat a number).
    std::array<tPositionMask, 256> PositionsOf{};
    tPositionMask PowerPositions;
    tPositionMask OtherPositions;

    // Kept tickets as position masks, low and (for more than 64 numbers) high words.
    std::vector<uint64_t> Lo, Hi;

    tPositionMask MaskOf(std::span<const uint8_t> numbers, bool zeroBased) const
    {
        tPositionMask m;
        for (uint8_t v : numbers)
            if (v != 0 || zeroBased)
                m |= PositionsOf[v];
        return m;
    }

    tMatchTally CountFull(const tPositionMask &main, const tPositionMask &bonus) const;
    void Walk(const tDrawMasks *draws, int32_t count, tMatchTally *out) const;
    std::vector<tWinningTicket>
    WinnersFull(const tPositionMask &main, const tPositionMask &bonus,
                const std::array<std::array<bool, kMaxBonusMatches + 1>, kMaxMainMatches + 1> &wins) const;
};

tMatchEngine::tMatchEngine(const tWheelDef &def, std::span<const uint32_t> keptRanks) : d_(std::make_unique<tImpl>())
{
    tImpl &s = *d_;
    s.Def = def;
    s.K = def.Pick;
    s.N = def.NumberCount;
    s.P = def.PowerCount;
    if (s.K < 2 || s.K > kMaxTableK)
        throw std::invalid_argument("tMatchEngine: pick size outside 2 … 10");
    if (s.N < s.K || s.N > kMaxTableN)
        throw std::invalid_argument("tMatchEngine: number count outside pick size … 99");
    if (s.P < 0 || s.P > s.K)
        throw std::invalid_argument("tMatchEngine: power count outside 0 … pick size");
    if (keptRanks.size() > size_t(INT32_MAX))
        throw std::invalid_argument("tMatchEngine: more kept combinations than a wheel can hold");

    for (int32_t p = 1; p <= s.N; ++p)
        s.PositionsOf[def.Numbers[p]].Set(p);
    s.PowerPositions = PositionRun(1, s.P);
    s.OtherPositions = PositionRun(s.P + 1, s.N - s.P);

    s.Filtered = !keptRanks.empty();
    if (!s.Filtered) {
        s.Tickets = Binomial(s.N - s.P, s.K - s.P);
        return;
    }

    // Each kept combination becomes a mask once; ranks that follow one another (the usual
    // order of a filter's output) are stepped to rather than unranked.
    const size_t count = keptRanks.size();
    const int64_t last = Binomial(s.N, s.K);
    const bool wide = s.N > 64;
    s.Lo.resize(count);
    if (wide)
        s.Hi.resize(count);
    tPositions pos{};
    int64_t previous = -1;
    for (size_t i = 0; i < count; ++i) {
        const int64_t rank = keptRanks[i];
        if (rank < 1 || rank > last)
            throw std::out_of_range("tMatchEngine: kept rank outside the wheel");
        if (rank == previous + 1)
            NextCombination(pos, s.N, s.K);
        else if (rank != previous)
            UnrankCombination(s.N, s.K, rank, pos);
        previous = rank;
        tPositionMask m;
        for (int32_t j = 0; j < s.K; ++j)
            m.Set(pos[j]);
        s.Lo[i] = m.Lo;
        if (wide)
            s.Hi[i] = m.Hi;
    }
    s.Tickets = int64_t(count);
}

tMatchEngine::tMatchEngine(const tFilteredWheel &wheel) : tMatchEngine(wheel.Def(), wheel.KeptRanks()) {}

tMatchEngine::~tMatchEngine() = default;
tMatchEngine::tMatchEngine(tMatchEngine &&) noexcept = default;
tMatchEngine &tMatchEngine::operator=(tMatchEngine &&) noexcept = default;

bool tMatchEngine::AllowVectorWalk(bool allowed)
{
    gVectorWalkAllowed.store(allowed, std::memory_order_relaxed);
    return HasVectorPopcount();
}

bool tMatchEngine::IsFiltered() const
{
    return d_->Filtered;
}
int64_t tMatchEngine::TicketCount() const
{
    return d_->Tickets;
}
const tWheelDef &tMatchEngine::Definition() const
{
    return d_->Def;
}

// Every ticket holds all power positions and k − P of the others. The others fall into four
// classes by whether their number is a main number, a bonus number, both or neither; a ticket's
// matches follow from how many it takes of each class, and the tickets that take a given mix
// number the product of four binomials.
tMatchTally tMatchEngine::tImpl::CountFull(const tPositionMask &main, const tPositionMask &bonus) const
{
    tMatchTally tally;
    const int32_t pm = (main & PowerPositions).Count();
    const int32_t pb = (bonus & PowerPositions).Count();
    const tPositionMask others = OtherPositions;
    const int32_t both = (main & bonus & others).Count();
    const int32_t mainOnly = (main & ~bonus & others).Count();
    const int32_t bonusOnly = (bonus & ~main & others).Count();
    const int32_t neither = (N - P) - both - mainOnly - bonusOnly;
    const int32_t r = K - P;
    for (int32_t x = 0; x <= std::min(both, r); ++x) {
        const int64_t cx = Binomial(both, x);
        for (int32_t a = 0; a <= std::min(mainOnly, r - x); ++a) {
            const int64_t ca = cx * Binomial(mainOnly, a);
            for (int32_t y = 0; y <= std::min(bonusOnly, r - x - a); ++y) {
                const int64_t c = ca * Binomial(bonusOnly, y) * Binomial(neither, r - x - a - y);
                if (c != 0)
                    tally.Cell(pm + x + a, pb + x + y) += c;
            }
        }
    }
    return tally;
}

void tMatchEngine::tImpl::Walk(const tDrawMasks *draws, int32_t count, tMatchTally *out) const
{
    const bool wide = N > 64;
    bool bonus = false;
    for (int32_t g = 0; g < count; ++g)
        bonus = bonus || draws[g].BonusLo != 0 || draws[g].BonusHi != 0;
    tWalkCounters counters[kBatch] = {};
    const uint64_t *lo = Lo.data();
    const uint64_t *hi = wide ? Hi.data() : nullptr;
    size_t done = 0;
    // The vector walk numbers categories compactly: main × stride + bonus, stride one more than
    // the most bonus matches any ticket can reach in this batch. Sixteen such cells fit a lane.
    int32_t stride = 1;
    for (int32_t g = 0; g < count; ++g)
        stride = std::max(stride, 1 + std::min(K, std::popcount(draws[g].BonusLo) + std::popcount(draws[g].BonusHi)));
    if (HasVectorPopcount() && (K + 1) * stride <= kVectorCells) {
        const size_t blocks = Lo.size() / kVectorBlock;
        PickVectorWalk(wide, bonus)(lo, hi, blocks, draws, count, stride, counters);
        done = blocks * kVectorBlock;
    }
    const size_t rest = Lo.size() - done;
    if (count == kBatch)
        PickWalk<kBatch>(wide, bonus)(lo + done, wide ? hi + done : nullptr, rest, draws, counters);
    else
        for (int32_t g = 0; g < count; ++g)
            PickWalk<1>(wide, bonus)(lo + done, wide ? hi + done : nullptr, rest, draws + g, counters + g);
    for (int32_t g = 0; g < count; ++g)
        for (int32_t c = 0; c < kCells; ++c)
            out[g].Cells[c] = counters[g][c];
}

tMatchTally tMatchEngine::Count(const tDrawnNumbers &drawn) const
{
    const tPositionMask main = d_->MaskOf(drawn.Main, drawn.ZeroBased);
    const tPositionMask bonus = d_->MaskOf(drawn.Bonus, drawn.ZeroBased);
    if (!d_->Filtered)
        return d_->CountFull(main, bonus);
    const tDrawMasks dm{main.Lo, main.Hi, bonus.Lo, bonus.Hi};
    tMatchTally tally;
    d_->Walk(&dm, 1, &tally);
    return tally;
}

tRangeTallies tMatchEngine::CountRange(std::span<const tDrawnNumbers> drawings, const tMatchProgress &progress) const
{
    tRangeTallies result;
    result.Tallies.reserve(drawings.size());
    const size_t total = drawings.size();
    // Batches of drawings share one pass of the walk; each drawing is still announced before it
    // is counted, and a cancel drops it and all after it.
    const int64_t tickets = std::max<int64_t>(d_->Tickets, 1);
    const size_t batch = d_->Filtered ? size_t(std::clamp<int64_t>(kBatchChecks / tickets, 1, kBatch)) : 1;
    size_t next = 0;
    while (next < total) {
        const size_t want = std::min(batch, total - next);
        size_t accepted = 0;
        while (accepted < want) {
            if (progress && !progress(int32_t(next + accepted))) {
                result.Cancelled = true;
                break;
            }
            ++accepted;
        }
        if (!d_->Filtered) {
            for (size_t i = 0; i < accepted; ++i)
                result.Tallies.push_back(Count(drawings[next + i]));
        } else {
            tDrawMasks dm[kBatch];
            for (size_t i = 0; i < accepted; ++i) {
                const tDrawnNumbers &dn = drawings[next + i];
                const tPositionMask main = d_->MaskOf(dn.Main, dn.ZeroBased);
                const tPositionMask bonus = d_->MaskOf(dn.Bonus, dn.ZeroBased);
                dm[i] = {main.Lo, main.Hi, bonus.Lo, bonus.Hi};
            }
            const size_t base = result.Tallies.size();
            result.Tallies.resize(base + accepted);
            d_->Walk(dm, int32_t(accepted), result.Tallies.data() + base);
        }
        next += accepted;
        if (result.Cancelled)
            break;
    }
    return result;
}

std::vector<tWinningTicket> tMatchEngine::tImpl::WinnersFull(
    const tPositionMask &main, const tPositionMask &bonus,
    const std::array<std::array<bool, kMaxBonusMatches + 1>, kMaxMainMatches + 1> &wins) const
{
    std::vector<tWinningTicket> out;
    std::array<uint8_t, 100> mainHit{}, bonusHit{};
    for (int32_t p = 1; p <= N; ++p) {
        tPositionMask one;
        one.Set(p);
        mainHit[p] = (main & one).Count() != 0;
        bonusHit[p] = (bonus & one).Count() != 0;
    }
    // Running match counts of the first j places, redone only from the place that changed.
    std::array<int32_t, kMaxTableK + 1> sumMain{}, sumBonus{};
    tPositions pos{};
    for (int32_t j = 0; j < K; ++j)
        pos[j] = uint8_t(j + 1);
    int32_t changed = 0;
    for (int64_t ticket = 1; ticket <= Tickets; ++ticket) {
        if (ticket > 1)
            changed = NextCombination(pos, N, K);
        for (int32_t j = changed; j < K; ++j) {
            sumMain[j + 1] = sumMain[j] + mainHit[pos[j]];
            sumBonus[j + 1] = sumBonus[j] + bonusHit[pos[j]];
        }
        const int32_t m = sumMain[K], b = sumBonus[K];
        if (wins[m][b])
            out.push_back({ticket, m, b});
    }
    return out;
}

std::vector<tWinningTicket> tMatchEngine::Winners(const tDrawnNumbers &drawn, const tPrizeCategories &prizes) const
{
    tWinTable wins{};
    bool any = false;
    for (int32_t m = 0; m <= kMaxMainMatches; ++m)
        for (int32_t b = 0; b <= kMaxBonusMatches; ++b) {
            wins[m][b] = prizes.Enabled(m, 0) || (b > 0 && prizes.Enabled(m, b));
            any = any || wins[m][b];
        }
    if (!any)
        return {};
    const tPositionMask main = d_->MaskOf(drawn.Main, drawn.ZeroBased);
    const tPositionMask bonus = d_->MaskOf(drawn.Bonus, drawn.ZeroBased);
    if (!d_->Filtered)
        return d_->WinnersFull(main, bonus, wins);

    std::vector<tWinningTicket> out;
    const tDrawMasks dm{main.Lo, main.Hi, bonus.Lo, bonus.Hi};
    const bool wide = d_->N > 64;
    const tWinnersFn collect = HasPopcount() ? (wide ? CollectWinnersFast<true> : CollectWinnersFast<false>)
                                             : (wide ? CollectWinnersPortable<true> : CollectWinnersPortable<false>);
    collect(d_->Lo.data(), wide ? d_->Hi.data() : nullptr, d_->Lo.size(), dm, wins, out);
    return out;
}

tNumberTestCounts tMatchEngine::NumberTest(std::span<const tDrawnNumbers> drawings,
                                           const tMatchProgress &progress) const
{
    tNumberTestCounts result;
    std::array<bool, 256> inWheel{};
    for (int32_t p = 1; p <= d_->N; ++p)
        inWheel[d_->Def.Numbers[p]] = true;
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (progress && !progress(int32_t(i))) {
            result.Cancelled = true;
            break;
        }
        const tDrawnNumbers &dn = drawings[i];
        if (dn.Main.size() >= result.Counts.size())
            throw std::invalid_argument("tMatchEngine::NumberTest: a drawing holds at most 25 main numbers");
        int32_t m = 0;
        for (uint8_t v : dn.Main)
            m += (v != 0 || dn.ZeroBased) && inWheel[v];
        ++result.Counts[m];
    }
    return result;
}
