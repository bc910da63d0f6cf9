/*
 * Works out a wheel's prize odds against every drawing of a game and compares them with the same
 * number of random tickets. tWheelOdds::Compute validates the game, builds the prize categories
 * (best first) and the power-number ways into a tSetup, then counts. A wheel with no kept ranks is
 * counted in closed form by CountFullWheel through the match engine; any other wheel is counted by
 * tSubsetCounter, which walks every subset of the wheel's numbers a drawing can hold, on worker
 * threads. Both paths feed weighted counts into tTallies, whose sums become the wheel's figures,
 * while the random-ticket figures come from hypergeometric formulas over the field of tickets. The
 * remaining functions parse prize amounts and turn a result into text and table rows.
 */
#include "check/odds.h"

#include "check/matchengine.h"
#include "core/filteredwheel.h"
#include "history/gamesfile.h"
#include "history/qvh.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <immintrin.h>
#include <mutex>
#include <thread>
#include <QCoreApplication>
#include <QLocale>

namespace {

// Beyond this many ticket checks (subsets × tickets) the count would take far too long here.
constexpr double kMaxTicketChecks = 4e11;


// Long double form of a count, used wherever counts become probabilities, means or ratios.
long double Ld(tOddsCount v)
{
    return static_cast<long double>(v);
}

// The counts one worker gathers; merged at the end.
struct tTallies {
    // Per category, Any sums the weights of drawings with at least one ticket in that category,
    // Sum sums the weighted ticket counts and Squares the weighted squared counts, which later
    // give the mean and variance; Best has one extra, last slot for drawings where no category has
    // a ticket.
    std::vector<tOddsCount> Any, Sum, Squares, Best;

    explicit tTallies(size_t categories) : Any(categories), Sum(categories), Squares(categories), Best(categories + 1)
    {}

    // weight drawings, each with counts[c] tickets in category c.
    void Add(tOddsCount weight, const int64_t *counts)
    {
        if (weight == 0)
            return;
        const size_t n = Any.size();
        // best starts at n, the no-prize slot; categories come best prize first (see Compute), so
        // the first category with a ticket is the drawing's best. Example: counts {0, 2, 5} with
        // weight 3 add 3 to Any[1] and Any[2], 6 and 15 to Sum, 12 and 75 to Squares, and 3 to
        // Best[1].
        size_t best = n;
        for (size_t c = 0; c < n; ++c) {
            if (counts[c] <= 0)
                continue;
            const tOddsCount x = tOddsCount(counts[c]);
            Any[c] += weight;
            Sum[c] += weight * x;
            Squares[c] += weight * x * x;
            if (best == n)
                best = c;
        }
        Best[best] += weight;
    }

    // A subset's drawings: weight of them for each way the local tallies counted.
    template <class tLocal>
    void AddScaled(tOddsCount weight, const tLocal &local)
    {
        // All weight drawings that share a subset's wheel numbers give the same local counts, so
        // scaling each local entry by weight equals calling Add for every one of those drawings.
        const size_t n = Any.size();
        for (size_t c = 0; c < n; ++c) {
            Any[c] += weight * local.Any[c];
            Sum[c] += weight * local.Sum[c];
            Squares[c] += weight * local.Squares[c];
        }
        for (size_t c = 0; c <= n; ++c)
            Best[c] += weight * local.Best[c];
    }

    // Sums another worker's tallies into these; both must be built for the same number of
    // categories.
    void Merge(const tTallies &other)
    {
        for (size_t c = 0; c < Any.size(); ++c) {
            Any[c] += other.Any[c];
            Sum[c] += other.Sum[c];
            Squares[c] += other.Squares[c];
        }
        for (size_t c = 0; c < Best.size(); ++c)
            Best[c] += other.Best[c];
    }
};

// One subset's bonus numbers, counted before they are weighed by the subset's drawings.
struct tLocalTallies {
    // Same layout as tTallies, but the weight is a number of bonus candidates (ways), which is at
    // most the numbers left undrawn.
    std::vector<uint64_t> Any, Best;
    std::vector<tOddsCount> Sum, Squares;

    // Must run before each subset's bonus pass: it sizes and zeroes every vector for the category
    // count, Best again with the extra no-prize slot.
    void Reset(size_t categories)
    {
        Any.assign(categories, 0);
        Sum.assign(categories, 0);
        Squares.assign(categories, 0);
        Best.assign(categories + 1, 0);
    }
    void Add(uint64_t ways, const int64_t *counts)
    {
        const size_t n = Any.size();
        size_t best = n;
        for (size_t c = 0; c < n; ++c) {
            if (counts[c] <= 0)
                continue;
            const uint64_t x = uint64_t(counts[c]);
            Any[c] += ways;
            Sum[c] += tOddsCount(ways) * x;
            Squares[c] += tOddsCount(ways * x) * x;
            if (best == n)
                best = c;
        }
        Best[best] += ways;
    }
};

// Matches of every ticket (W words each) against a subset: per ticket into out, the tickets per
// match count into groups (exact for the counts in `relevant` at least), and in flags bit i of
// byte i / 8 for each ticket whose count is in `relevant`.
using tGroups = std::array<int64_t, kMaxMainMatches + 2>;

// The popcount of ticket AND subset, summed over the W words, is how many of the subset's numbers
// a ticket holds. Flags are only ever set here, never cleared, so MatchCounts zeroes them first.
template <int W>
inline void MatchCountsWalk(const std::array<uint64_t, W> *tickets, size_t n, const std::array<uint64_t, W> &a,
                            uint32_t relevant, uint8_t *out, tGroups &groups, uint8_t *flags)
{
    for (size_t i = 0; i < n; ++i) {
        int32_t c = 0;
        for (int w = 0; w < W; ++w)
            c += std::popcount(tickets[i][size_t(w)] & a[size_t(w)]);
        out[i] = uint8_t(c);
        ++groups[size_t(c)];
        if ((relevant >> c) & 1u)
            flags[i / 8] = uint8_t(flags[i / 8] | (1u << (i % 8)));
    }
}

template <int W>
void MatchCountsPlain(const std::array<uint64_t, W> *tickets, size_t n, const std::array<uint64_t, W> &a,
                      uint32_t relevant, uint8_t *out, tGroups &groups, uint8_t *flags)
{
    MatchCountsWalk<W>(tickets, n, a, relevant, out, groups, flags);
}

// Compiled for popcnt so std::popcount can use the instruction; MatchCounts calls it only when the
// processor reports popcnt.
template <int W>
[[gnu::target("popcnt")]] void MatchCountsFast(const std::array<uint64_t, W> *tickets, size_t n,
                                               const std::array<uint64_t, W> &a, uint32_t relevant, uint8_t *out,
                                               tGroups &groups, uint8_t *flags)
{
    MatchCountsWalk<W>(tickets, n, a, relevant, out, groups, flags);
}

// One-word tickets eight at a time where the processor counts bits in vectors.
[[gnu::target("avx512f,avx512vpopcntdq")]] void MatchCountsVector(const uint64_t *words, size_t n, uint64_t a,
                                                                  uint32_t relevant, uint8_t *out, tGroups &groups,
                                                                  uint8_t *flags)
{
    // Each of the eight lanes ANDs one ticket with the subset mask.
    const __m512i mask = _mm512_set1_epi64(int64_t(a));
    __m512i values[kMaxMainMatches + 1];
    int32_t wanted[kMaxMainMatches + 1];
    int32_t count = 0;
    // Only the match counts some prize pays get a comparison vector, so in the eight-wide loop
    // groups is exact just for those; callers only rely on those counts.
    for (int32_t m = 0; m <= kMaxMainMatches; ++m)
        if ((relevant >> m) & 1u) {
            values[count] = _mm512_set1_epi64(m);
            wanted[count++] = m;
        }
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512i hits = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(words + i), mask));
        // Narrows the eight 64-bit counts to bytes and writes them as the match counts of tickets
        // i … i + 7.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i),
                         _mm512_mask_cvtepi64_epi8(_mm_setzero_si128(), 0xFF, hits));
        __mmask8 any = 0;
        for (int32_t j = 0; j < count; ++j) {
            const __mmask8 eq = _mm512_cmpeq_epi64_mask(hits, values[j]);
            groups[size_t(wanted[j])] += __builtin_popcount(eq);
            any = __mmask8(any | eq);
        }
        // i is a multiple of 8 here, so this byte covers exactly tickets i … i + 7 and can be
        // assigned whole.
        flags[i / 8] = uint8_t(any);
    }
    // The tail of fewer than eight tickets goes one by one and counts every match count, as the
    // scalar walk does.
    for (; i < n; ++i) {
        const int32_t c = __builtin_popcountll(words[i] & a);
        out[i] = uint8_t(c);
        ++groups[size_t(c)];
        if ((relevant >> c) & 1u)
            flags[i / 8] = uint8_t(flags[i / 8] | (1u << (i % 8)));
    }
}

template <int W>
void MatchCounts(const std::array<uint64_t, W> *tickets, size_t n, const std::array<uint64_t, W> &a, uint32_t relevant,
                 uint8_t *out, tGroups &groups, uint8_t *flags)
{
    std::fill_n(flags, (n + 7) / 8, 0);
    if constexpr (W == 1) {
        // The processor check runs once per W through a function-local static; the vector path
        // needs both AVX-512 foundation and vector popcount.
        static const bool vector = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
        if (vector) {
            // The vector path reads the one-word tickets as a plain uint64_t array, which needs
            // std::array<uint64_t, 1> to have no padding.
            static_assert(sizeof(std::array<uint64_t, 1>) == sizeof(uint64_t));
            MatchCountsVector(tickets->data(), n, a[0], relevant, out, groups, flags);
            return;
        }
    }
    static const bool fast = __builtin_cpu_supports("popcnt");
    if (fast)
        MatchCountsFast<W>(tickets, n, a, relevant, out, groups, flags);
    else
        MatchCountsPlain<W>(tickets, n, a, relevant, out, groups, flags);
}

// What every counting path shares.
struct tSetup {
    // Held by reference, so a tSetup must not outlive the game it was built from; Categories keep
    // Compute's best-first order.
    const tOddsGame &Game;
    int32_t Pick = 0;
    std::vector<tOddsCategory> Categories;
    // Drawings of the bonus or power dimension with b bonus matches for every ticket (a power
    // game: every ticket plays the same pick).
    std::vector<tOddsCount> PowerWays;
};

// A full wheel: drawings split into classes by how many of its power numbers and of its other
// numbers they hold (and where the bonus number falls); the engine tallies one drawing per class.
void CountFullWheel(const tFilteredWheel &wheel, const tSetup &s, tTallies &tallies)
{
    // One representative drawing stands for each class: the first ak of the wheel's power numbers
    // and the first ao of its others, with no outside numbers since those match no ticket.
    const tOddsGame &g = s.Game;
    const tMatchEngine engine(wheel.Def(), {});
    std::vector<uint8_t> keys, others;
    const auto &list = wheel.Numbers();
    // Index 0 of the number list is not read; numbers outside 1 … game numbers are dropped, so
    // they count neither as wheel numbers nor in rest.
    for (int32_t i = 1; i <= wheel.NumberCount(); ++i) {
        const int32_t x = list[size_t(i)];
        if (x < 1 || x > g.Numbers)
            continue;
        (i <= wheel.PowerCount() ? keys : others).push_back(uint8_t(x));
    }
    const int32_t nk = int32_t(keys.size()), no = int32_t(others.size());
    const int32_t rest = g.Numbers - nk - no;
    const size_t cats = s.Categories.size();
    std::vector<int64_t> counts(cats);
    std::vector<uint8_t> main;
    for (int32_t ak = 0; ak <= std::min(nk, g.Drawn); ++ak) {
        for (int32_t ao = 0; ao <= std::min(no, g.Drawn - ak); ++ao) {
            const int32_t ar = g.Drawn - ak - ao;
            // Example: 49 numbers, 6 drawn, a wheel of 2 power and 8 other numbers (rest 39) with
            // ak 1, ao 2, ar 3 gives 2 × 28 × 9139 = 511,784 drawings.
            const tOddsCount ways = Binomial128(nk, ak) * Binomial128(no, ao) * Binomial128(rest, ar);
            // Zero when the class cannot occur, e.g. when ar is larger than rest.
            if (ways == 0)
                continue;
            main.assign(keys.begin(), keys.begin() + ak);
            main.insert(main.end(), others.begin(), others.begin() + ao);
            tDrawnNumbers drawn;
            drawn.Main = main;
            // For a main-pool bonus each class is split again by where the one bonus number falls;
            // the three places together give the class ways × (numbers left undrawn) drawings,
            // matching Compute's drawing count.
            if (g.Bonus > 0 && !g.Power) {
                // One bonus number among the wheel's power numbers left, its other numbers left, or
                // the numbers outside the wheel.
                const struct {
                    int32_t Ways;
                    const std::vector<uint8_t> *From;
                    int32_t Index;
                } places[] = {{nk - ak, &keys, ak}, {no - ao, &others, ao}, {rest - ar, nullptr, 0}};
                for (const auto &place : places) {
                    if (place.Ways <= 0)
                        continue;
                    // The first undrawn number of the group stands for all of them; a bonus
                    // outside the wheel matches no ticket, so it becomes an empty span. bonus
                    // lives only for this iteration, and the span is only used within it.
                    const uint8_t bonus = place.From ? (*place.From)[size_t(place.Index)] : 0;
                    drawn.Bonus = place.From ? std::span<const uint8_t>(&bonus, 1) : std::span<const uint8_t>();
                    const tMatchTally tally = engine.Count(drawn);
                    for (size_t c = 0; c < cats; ++c)
                        counts[c] = tally.At(s.Categories[c].Main, s.Categories[c].Bonus);
                    // Continuing the example, the place among the wheel's other numbers has 6
                    // ways, so its tally is weighted 511,784 × 6.
                    tallies.Add(ways * tOddsCount(place.Ways), counts.data());
                }
                continue;
            }
            // Power numbers come from their own pool and every ticket plays the same pick, so one
            // main tally serves all power draws; only the bonus match count b varies, weighted by
            // PowerWays[b]. Without any bonus PowerWays is {1}.
            const tMatchTally tally = engine.Count(drawn);
            for (int32_t b = 0; b < int32_t(s.PowerWays.size()); ++b) {
                for (size_t c = 0; c < cats; ++c)
                    counts[c] = s.Categories[c].Bonus == b ? tally.At(s.Categories[c].Main, 0) : 0;
                tallies.Add(ways * s.PowerWays[size_t(b)], counts.data());
            }
        }
    }
}

// Any other wheel: its tickets as bit masks over its numbers within the game, W words each.
template <int W>
class tSubsetCounter
{
public:
    using tMask = std::array<uint64_t, W>;

    // Tickets are masks over bit indices 0 … numberCount − 1; fRest is the game's numbers outside
    // the wheel, fRelevant has one bit per main match count some category pays, and fBits lists
    // each ticket's set bits for the bonus pass.
    tSubsetCounter(const tSetup &s, int32_t numberCount, std::vector<tMask> tickets)
        : fS(s), fN(numberCount), fTickets(std::move(tickets))
    {
        fRest = s.Game.Numbers - numberCount;
        for (const tOddsCategory &c : s.Categories)
            fRelevant |= 1u << c.Main;
        fBits.resize(fTickets.size());
        for (size_t i = 0; i < fTickets.size(); ++i)
            for (int w = 0; w < W; ++w)
                for (uint64_t bits = fTickets[i][size_t(w)]; bits; bits &= bits - 1)
                    fBits[i].push_back(uint8_t(w * 64 + std::countr_zero(bits)));
        // a is how many of a drawing's main numbers lie in the wheel: at least what the outside
        // numbers cannot hold, at most the drawing or the wheel. Example: 49 numbers, 6 drawn, a
        // 10-number wheel gives fRest 39, low 0, high 6.
        const int32_t low = std::max(0, s.Game.Drawn - fRest), high = std::min(s.Game.Drawn, fN);
        // Work items: every subset size, split by its first two members so the cores share evenly.
        for (int32_t a = low; a <= high; ++a) {
            // Sizes below 3 make a single item that walks all C(fN, a) subsets.
            if (a < 3) {
                fItems.push_back({a, -1, -1, uint64_t(Binomial128(fN, a))});
                continue;
            }
            // An item fixes the two smallest members f1 < f2 and walks the a − 2 others above f2,
            // so its size is C(fN − f2 − 1, a − 2), and the items of one size sum to C(fN, a).
            // Example: fN 10, a 4, f2 1 gives C(8, 2) = 28.
            for (int32_t f1 = 0; f1 < fN; ++f1)
                for (int32_t f2 = f1 + 1; f2 < fN; ++f2)
                    if (const uint64_t size = uint64_t(Binomial128(fN - f2 - 1, a - 2)); size > 0)
                        fItems.push_back({a, f1, f2, size});
        }
        for (const tItem &item : fItems)
            fTotal += item.Size;
    }

    // The measure checked against kMaxTicketChecks: subsets walked times tickets, with at least
    // one ticket so an empty wheel still counts its subsets.
    double Checks() const { return double(fTotal) * double(std::max<size_t>(fTickets.size(), 1)); }
    uint64_t Total() const { return fTotal; }

    // Runs items until none is left or cancel is set.
    void Work(tTallies &tallies, std::atomic<size_t> &next, std::atomic<uint64_t> &done,
              const std::atomic<bool> &cancel) const
    {
        // Threads take items through the shared next counter, so each item is run once; scratch is
        // sized once here and reused for every subset.
        tScratch scratch;
        // Rows are match counts 0 … Pick, columns wheel numbers; One zeroes the rows it used, so
        // each subset starts from zeros.
        scratch.Count.assign(size_t(fS.Pick + 1) * size_t(std::max(fN, 1)), 0);
        scratch.Matches.resize(fTickets.size());
        scratch.Flags.resize((fTickets.size() + 7) / 8);
        scratch.Counts.resize(fS.Categories.size());
        std::vector<int32_t> idx;
        while (!cancel.load(std::memory_order_relaxed)) {
            const size_t i = next.fetch_add(1);
            if (i >= fItems.size())
                break;
            const tItem &item = fItems[i];
            // A split item starts from its two fixed members and walks the rest above F2; an
            // unsplit item walks all A members from 0.
            tMask prefix{};
            int32_t from = 0, r = item.A;
            if (item.F1 >= 0) {
                prefix[size_t(item.F1 / 64)] |= uint64_t(1) << (item.F1 % 64);
                prefix[size_t(item.F2 / 64)] |= uint64_t(1) << (item.F2 % 64);
                from = item.F2 + 1;
                r = item.A - 2;
            }
            // Each subset of size A stands for C(fRest, Drawn − A) drawings, which fill the other
            // main numbers from outside the wheel. Example: fRest 39, 6 drawn, A 4 gives C(39, 2)
            // = 741.
            const tOddsCount weight = Binomial128(fRest, fS.Game.Drawn - item.A);
            // idx starts at the smallest r-subset: from, from + 1, …; with r 0 it is empty, and
            // the loop runs once for the prefix alone.
            idx.resize(size_t(r));
            for (int32_t j = 0; j < r; ++j)
                idx[size_t(j)] = from + j;
            uint64_t counted = 0;
            while (true) {
                tMask a = prefix;
                for (int32_t j = 0; j < r; ++j)
                    a[size_t(idx[size_t(j)] / 64)] |= uint64_t(1) << (idx[size_t(j)] % 64);
                One(a, item.A, weight, tallies, scratch);
                // Progress is published in batches of 1024 subsets, and the remainder when the
                // item ends.
                if ((++counted & 1023) == 0)
                    done.fetch_add(1024, std::memory_order_relaxed);
                // The next r-subset of from … fN − 1.
                int32_t j = r - 1;
                // Lexicographic step: find the rightmost index that can still grow (its maximum is
                // fN − r + j), raise it and reset the ones after it to consecutive values.
                // Example: fN 5, r 2, {1, 4} becomes {2, 3}; {3, 4} ends the item.
                while (j >= 0 && idx[size_t(j)] == fN - r + j)
                    --j;
                if (j < 0)
                    break;
                ++idx[size_t(j)];
                for (int32_t t = j + 1; t < r; ++t)
                    idx[size_t(t)] = idx[size_t(t - 1)] + 1;
                // Cancel is also checked between subsets, so a large item stops promptly.
                if (cancel.load(std::memory_order_relaxed))
                    return;
            }
            done.fetch_add(counted & 1023, std::memory_order_relaxed);
        }
    }

private:
    // A is the subset size, F1 and F2 the two fixed smallest members or −1 for an unsplit item,
    // and Size the number of subsets the item walks.
    struct tItem {
        int32_t A, F1, F2;
        uint64_t Size;
    };
    // Each worker's own.
    struct tScratch {
        std::vector<int32_t> Count; // per main count and wheel number: tickets holding it
        std::vector<uint8_t> Matches;
        std::vector<int64_t> Counts;
        std::vector<uint8_t> Flags; // tickets whose match count is a prize's
        tLocalTallies Local;
    };

    // The drawings whose main numbers hold exactly the wheel numbers in a (weight of them).
    void One(const tMask &a, int32_t size, tOddsCount weight, tTallies &tallies, tScratch &scratch) const
    {
        // Splits the tickets by match count, then adds the bonus or power dimension, with every
        // result multiplied by the weight of drawings that share the subset.
        const size_t t = fTickets.size();
        uint8_t *m = scratch.Matches.data();
        tGroups groups{};
        uint8_t *flags = scratch.Flags.data();
        MatchCounts<W>(fTickets.data(), t, a, fRelevant, m, groups, flags);
        const size_t cats = fS.Categories.size();
        int64_t *counts = scratch.Counts.data();
        const tOddsGame &g = fS.Game;
        const int32_t left = g.Numbers - g.Drawn; // bonus candidates
        // present marks the match counts some ticket reached; below, only counts that occur and
        // are paid matter.
        uint32_t present = 0;
        for (int32_t v = 0; v <= fS.Pick; ++v)
            if (groups[size_t(v)] > 0)
                present |= 1u << v;
        // No ticket reaches a paid count, so every drawing of the subset, with any bonus or power
        // draw, goes to the no-prize slot: weight × C(PowerNumbers, Bonus) for a power game, × the
        // undrawn numbers for a main-pool bonus, else × 1.
        if ((present & fRelevant) == 0) {
            std::fill(counts, counts + cats, 0);
            tOddsCount ways = 1;
            if (g.Power)
                ways = Binomial128(g.PowerNumbers, g.Bonus);
            else if (g.Bonus > 0)
                ways = tOddsCount(left);
            tallies.Add(weight * ways, counts);
            return;
        }
        // groups is exact for every paid count, so groups[Main] is the number of tickets in each
        // category; the power split is the same as in CountFullWheel.
        if (g.Power || g.Bonus == 0) {
            for (int32_t b = 0; b < int32_t(fS.PowerWays.size()); ++b) {
                for (size_t c = 0; c < cats; ++c)
                    counts[c] = fS.Categories[c].Bonus == b ? groups[size_t(fS.Categories[c].Main)] : 0;
                tallies.Add(weight * fS.PowerWays[size_t(b)], counts);
            }
            return;
        }
        // One bonus number from the main pool: per wheel number v left, how many tickets of each
        // prize main count hold it. A number no such ticket holds gives what a number outside the
        // wheel gives: no bonus match at all.
        const size_t n = size_t(fN);
        // Only flagged tickets, those at a paid match count, go into Count, and touched collects
        // their numbers: the only bonus candidates that can change any category.
        tMask touched{};
        for (size_t byte = 0; byte < (t + 7) / 8; ++byte) {
            for (uint32_t bits = flags[byte]; bits; bits &= bits - 1) {
                const size_t i = byte * 8 + size_t(std::countr_zero(bits));
                int32_t *row = scratch.Count.data() + size_t(m[i]) * n;
                for (const uint8_t v : fBits[i])
                    ++row[v];
                for (int w = 0; w < W; ++w)
                    touched[size_t(w)] |= fTickets[i][size_t(w)];
            }
        }
        tLocalTallies &local = scratch.Local;
        local.Reset(cats);
        // plain starts as every bonus candidate: the wheel's undrawn numbers plus the outside
        // numbers not drawn, i.e. Numbers − Drawn. Example: 49 numbers, 6 drawn, fN 10, size 4
        // gives 6 + 37 = 43. Each touched candidate then gets its own entry and leaves plain.
        int64_t plain = int64_t(fN - size) + (fRest - (g.Drawn - size));
        for (int w = 0; w < W; ++w) {
            // A drawn number cannot be the bonus, so the subset's own numbers are masked out.
            for (uint64_t bits = touched[size_t(w)] & ~a[size_t(w)]; bits; bits &= bits - 1) {
                const size_t v = size_t(w * 64 + std::countr_zero(bits));
                for (size_t c = 0; c < cats; ++c) {
                    const tOddsCategory &cat = fS.Categories[c];
                    const int64_t holding = scratch.Count[size_t(cat.Main) * n + v];
                    // Of the groups[Main] tickets at this count, those holding v match the bonus
                    // and the rest do not; Problem allows at most one main-pool bonus number, so
                    // other bonus counts get 0.
                    counts[c] = cat.Bonus == 1 ? holding : cat.Bonus == 0 ? groups[size_t(cat.Main)] - holding : 0;
                }
                local.Add(1, counts);
                --plain;
            }
        }
        // Each candidate left is held by no flagged ticket, so categories without a bonus match
        // take their whole group; plain of 0 adds nothing.
        for (size_t c = 0; c < cats; ++c)
            counts[c] = fS.Categories[c].Bonus == 0 ? groups[size_t(fS.Categories[c].Main)] : 0;
        local.Add(uint64_t(plain), counts);
        tallies.AddScaled(weight, local);
        // Only rows of paid counts that occurred were written above, so clearing just those leaves
        // Count all zero for the next subset.
        for (int32_t v = 0; v <= fS.Pick; ++v)
            if (((present & fRelevant) >> v) & 1u)
                std::fill_n(scratch.Count.data() + size_t(v) * n, n, 0);
    }

    // A reference: the counter must not outlive the tSetup it was given.
    const tSetup &fS;
    int32_t fN = 0;
    int32_t fRest = 0;
    uint32_t fRelevant = 0;
    std::vector<tMask> fTickets;
    std::vector<std::vector<uint8_t>> fBits;
    std::vector<tItem> fItems;
    uint64_t fTotal = 0;
};

template <int W>
bool CountSubsets(const tFilteredWheel &source, const tSetup &s, tTallies &tallies, const tOddsProgress &progress,
                  int32_t threads, QString &error)
{
    tFilteredWheel wheel(source);
    std::array<int32_t, 100> bit;
    // bit maps a game number to its bit index, −1 for none; numbers outside 1 … game numbers and
    // repeats get no bit, so n counts the distinct in-game wheel numbers in list order.
    bit.fill(-1);
    int32_t n = 0;
    const auto &list = wheel.Numbers();
    for (int32_t i = 1; i <= wheel.NumberCount(); ++i) {
        const int32_t x = list[size_t(i)];
        if (x >= 1 && x <= s.Game.Numbers && bit[size_t(x)] < 0)
            bit[size_t(x)] = n++;
    }
    using tCounter = tSubsetCounter<W>;
    std::vector<typename tCounter::tMask> tickets(size_t(wheel.CombinationCount()));
    tPositions combo{};
    // Combinations are numbered from 1; ticket i goes to slot i − 1, with a bit for each of its
    // numbers that has one.
    for (int64_t i = 1; i <= wheel.CombinationCount(); ++i) {
        wheel.GetCombination(combo, i);
        auto &mask = tickets[size_t(i - 1)];
        for (int32_t j = 0; j < wheel.Pick(); ++j)
            if (const int32_t b = combo[size_t(j)] <= 99 ? bit[combo[size_t(j)]] : -1; b >= 0)
                mask[size_t(b / 64)] |= uint64_t(1) << (b % 64);
    }
    const tCounter counter(s, n, std::move(tickets));
    // Example: 20 million subsets × 30,000 tickets is 6e11 checks, above the 4e11 limit, so the
    // wheel is refused before any thread starts.
    if (counter.Checks() > kMaxTicketChecks) {
        error =
            QCoreApplication::translate("Odds", "This wheel is too large to count against every drawing of the game.");
        return false;
    }
    // Zero or negative means one thread per hardware thread, at least one when that is unknown.
    if (threads <= 0)
        threads = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> done{0};
    std::atomic<bool> cancel{false};
    std::mutex lock;
    std::condition_variable finished;
    int32_t running = threads;
    // Each worker writes only its own part, so the tallies need no lock; the parts are merged
    // after join.
    std::vector<tTallies> parts(size_t(threads), tTallies(s.Categories.size()));
    std::vector<std::thread> workers;
    for (int32_t t = 0; t < threads; ++t) {
        // Captures by reference; all shared state lives until the join below. running is lowered
        // under the lock so the wait loop sees each worker finish.
        workers.emplace_back([&, t] {
            counter.Work(parts[size_t(t)], next, done, cancel);
            const std::lock_guard<std::mutex> guard(lock);
            --running;
            finished.notify_all();
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        // NOLINTNEXTLINE(bugprone-infinite-loop): the counting threads lower running under the lock
        while (running > 0) {
            // Waking every 50 ms lets progress be reported while workers run, as subsets walked
            // over Total.
            finished.wait_for(guard, std::chrono::milliseconds(50));
            if (progress && running > 0) {
                const double part = counter.Total() ? double(done.load()) / double(counter.Total()) : 1.0;
                // The lock is released around the progress callback so finishing workers are not
                // held up; a false answer sets cancel, which every worker polls.
                guard.unlock();
                if (!progress(std::min(part, 1.0)))
                    cancel = true;
                guard.lock();
            }
        }
    }
    for (std::thread &w : workers)
        w.join();
    // Parts are merged even after a cancel; the return value tells the caller whether the tallies
    // are complete.
    for (const tTallies &part : parts)
        tallies.Merge(part);
    return !cancel.load();
}

// Chance that none of n distinct random tickets out of field lies among `hits` of them.
long double NoneOf(tOddsCount field, tOddsCount hits, int64_t n)
{
    // Draws n tickets one by one without replacement, each of which must miss all hits. Example:
    // field 10, hits 2, n 3 gives 8/10 × 7/9 × 6/8 ≈ 0.467. When fewer than n tickets miss, one
    // must hit, so the chance is 0.
    if (hits == 0)
        return 1;
    if (hits > field || field - hits < tOddsCount(n))
        return 0;
    long double p = 1;
    const long double m = Ld(field), w = Ld(hits);
    for (int64_t i = 0; i < n && p > 0; ++i)
        p *= (m - w - i) / (m - i);
    return p;
}

// Inserts a comma before every third digit from the right, keeping a leading minus: "-1234567"
// becomes "-1,234,567". The input is plain digits, not locale text.
QString Grouped(QString digits)
{
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return negative ? u'-' + digits : digits;
}

} // namespace

// Ranges come from the last era only; with no eras Numbers and PowerNumbers keep tOddsGame's
// defaults. A power game needs at least one bonus number, otherwise any bonus counts as drawn from
// the main numbers.
tOddsGame tOddsGame::FromGameDef(const tGameDef &def)
{
    tOddsGame g;
    g.Name = def.Name;
    g.Drawn = def.Draw;
    g.Bonus = def.Bonus;
    g.Power = def.Power && def.Bonus > 0;
    if (!def.Eras.isEmpty()) {
        g.Numbers = def.Eras.last().HighMain;
        g.PowerNumbers = g.Power ? def.Eras.last().HighBonus : 0;
    }
    return g;
}

// Checks in order and returns the first failure's message, or an empty string when the game and
// pick can be counted; Compute treats any text as an error.
QString tOddsGame::Problem(int32_t pick) const
{
    if (Numbers < 2 || Numbers > kMaxLotteryNumber)
        return QCoreApplication::translate("tOddsGame", "The game's numbers must run from 1 to between 2 and %1.")
            .arg(kMaxLotteryNumber);
    if (Drawn < 1 || Drawn >= Numbers)
        return QCoreApplication::translate("tOddsGame", "A drawing must hold between 1 and %1 numbers.")
            .arg(Numbers - 1);
    if (pick > Numbers)
        return QCoreApplication::translate("tOddsGame", "The wheel's tickets hold more numbers than the game has.");
    if (Bonus < 0 || Bonus >= tPrizeCategories::kBonusLimit)
        return QCoreApplication::translate("tOddsGame", "A drawing may hold at most %1 bonus numbers.")
            .arg(tPrizeCategories::kBonusLimit - 1);
    if (Power) {
        if (Bonus < 1 || PowerNumbers < Bonus || PowerNumbers > kMaxLotteryNumber)
            return QCoreApplication::translate("tOddsGame", "The power numbers must run from 1 to between %1 and %2.")
                .arg(std::max(Bonus, 1))
                .arg(kMaxLotteryNumber);
    } else if (Bonus > 1) {
        // Without a separate power pool only one bonus number is counted, which
        // tSubsetCounter::One relies on.
        return QCoreApplication::translate("tOddsGame",
                                           "Odds are counted for at most one bonus number from the main numbers.");
    } else if (Drawn + Bonus > Numbers) {
        return QCoreApplication::translate("tOddsGame", "A drawing must leave a number for the bonus number.");
    }
    return {};
}

// Example: 6 of 49 gives "6/49", with one power number of 26 "6/49 + 1/26", with a main-pool bonus
// "6/49 + bonus".
QString tOddsGame::RulesText() const
{
    QString text = QStringLiteral("%1/%2").arg(Drawn).arg(Numbers);
    if (Power)
        text += QStringLiteral(" + %1/%2").arg(Bonus).arg(PowerNumbers);
    else if (Bonus > 0)
        text += QCoreApplication::translate("tOddsGame", " + bonus");
    return text;
}

// A power game starts from the main-only defaults, then enables every main count 0 … min(pick,
// drawn) for each bonus count up to BonusToUse, which is capped to the bonus sets prize settings
// hold.
tPrizeSettings tWheelOdds::DefaultPrizesFor(int32_t pick, const tOddsGame &game)
{
    if (!game.Power)
        return DefaultPrizes(pick, game.Bonus);
    tPrizeSettings prizes = DefaultPrizes(pick, 0);
    prizes.BonusToUse = uint8_t(std::min(game.Bonus, tPrizeSettings::kBonusSets - 1));
    for (int32_t b = 1; b <= prizes.BonusToUse; ++b)
        for (int32_t m = 0; m <= std::min(pick, game.Drawn); ++m)
            SetPrizeEnabled(prizes, m, b);
    return prizes;
}

tWheelOddsResult tWheelOdds::Compute(const tFilteredWheel &wheel, const tOddsGame &game, const tPrizeSettings &prizes,
                                     const tPrizeAmounts &amounts, const tOddsProgress &progress, int32_t threads)
{
    tWheelOddsResult result;
    result.Game = game;
    result.Pick = wheel.Pick();
    result.Tickets = wheel.CombinationCount();
    // An error here, or a wheel without tickets, returns with only Game, Pick, Tickets and Error
    // set.
    result.Error = game.Problem(wheel.Pick());
    if (!result.Error.isEmpty())
        return result;
    if (result.Tickets <= 0) {
        result.Error = QCoreApplication::translate("tWheelOdds", "The wheel holds no tickets.");
        return result;
    }

    tSetup s{game, wheel.Pick(), {}, {}};
    const int32_t k = wheel.Pick(), n = game.Numbers, d = game.Drawn, bonus = game.Bonus;
    // Categories are built best prize first, most main matches then most bonus matches, the order
    // tTallies relies on for its best-ticket slot. Example: pick 6 of a 6/49 game with a bonus
    // gives 6, 5 + 1b, 5, 4 + 1b, … as far as the prizes enable them.
    for (int32_t m = std::min(k, d); m >= 0; --m) {
        for (int32_t b = bonus; b >= 0; --b) {
            if (!PrizeEnabled(prizes, m, b))
                continue;
            // A ticket of k numbers cannot hold more than k main and main-pool bonus numbers
            // together, so such a category could never be won.
            if (!game.Power && m + b > k)
                continue;
            tOddsCategory c;
            c.Main = m;
            c.Bonus = b;
            c.Label = QString::number(m) + (b > 0 ? QStringLiteral(" + %1b").arg(b) : QString());
            if (const auto it = amounts.find({m, b}); it != amounts.end())
                c.Amount = it->second;
            s.Categories.push_back(c);
        }
    }
    if (game.Power) {
        // PowerWays[b] counts the power draws holding b of the ticket's power numbers; one power
        // number of 26 gives {25, 1}, and the entries sum to C(PowerNumbers, Bonus).
        for (int32_t b = 0; b <= bonus; ++b)
            s.PowerWays.push_back(Binomial128(bonus, b) * Binomial128(game.PowerNumbers - bonus, bonus - b));
    } else {
        s.PowerWays.push_back(1);
    }
    result.Categories = s.Categories;
    const size_t cats = s.Categories.size();

    // perMain is the number of bonus or power draws per main draw, so Drawings counts every
    // outcome. Example: 6/49 with a bonus gives 13,983,816 × 43.
    tOddsCount perMain = 1;
    if (game.Power)
        perMain = Binomial128(game.PowerNumbers, bonus);
    else if (bonus > 0)
        perMain = tOddsCount(n - d);
    result.Drawings = Binomial128(n, d) * perMain;
    // Squares can reach Drawings × Tickets², so wheels whose product passes 1e37 are refused
    // before counting.
    if (Ld(result.Drawings) * Ld(tOddsCount(result.Tickets)) * Ld(tOddsCount(result.Tickets)) > 1e37L) {
        result.Error = QCoreApplication::translate(
            "tWheelOdds", "This wheel is too large to count against every drawing of the game.");
        return result;
    }

    tTallies tallies(cats);
    // With no kept ranks the wheel is counted in closed form; otherwise the subset walk runs, with
    // two words per mask past 64 wheel numbers.
    const bool full = wheel.KeptRanks().empty();
    result.ClosedForm = full;
    if (full) {
        CountFullWheel(wheel, s, tallies);
    } else {
        QString error;
        const bool wide = wheel.NumberCount() > 64;
        const bool done = wide ? CountSubsets<2>(wheel, s, tallies, progress, threads, error)
                               : CountSubsets<1>(wheel, s, tallies, progress, threads, error);
        if (!error.isEmpty()) {
            result.Error = error;
            return result;
        }
        // A cancelled count is flagged so the text and table functions show nothing for it.
        if (!done) {
            result.Cancelled = true;
            return result;
        }
    }
    result.AtLeastOneCount = tallies.Any;
    result.BestCount = tallies.Best;
    result.TicketSum = tallies.Sum;
    result.TicketSquares = tallies.Squares;

    // The field of random tickets and, for any one drawing, its tickets per category.
    result.Field = Binomial128(n, k) * (game.Power ? Binomial128(game.PowerNumbers, bonus) : 1);
    // FieldInCategory[c] is how many field tickets land in category c against one fixed drawing.
    // Example: 6/49 without a bonus, pick 6, three matches: C(6, 3) × C(43, 3) = 20 × 12,341 =
    // 246,820.
    for (const tOddsCategory &c : s.Categories) {
        tOddsCount w;
        if (game.Power)
            w = Binomial128(d, c.Main) * Binomial128(n - d, k - c.Main) * Binomial128(bonus, c.Bonus)
                * Binomial128(game.PowerNumbers - bonus, bonus - c.Bonus);
        else if (bonus > 0)
            w = Binomial128(d, c.Main) * Binomial128(1, c.Bonus) * Binomial128(n - d - 1, k - c.Main - c.Bonus);
        else
            w = Binomial128(d, c.Main) * Binomial128(n - d, k - c.Main);
        result.FieldInCategory.push_back(w);
    }

    const long double all = Ld(result.Drawings);
    const int64_t t = result.Tickets;
    auto fill = [&](tOddsFigures &f) {
        f.AtLeastOne.resize(cats);
        f.Expected.resize(cats);
        f.Variance.resize(cats);
        f.Best.resize(cats + 1);
    };
    fill(result.Wheel);
    fill(result.Random);
    tOddsCount prizeField = 0;
    for (size_t c = 0; c < cats; ++c) {
        // Wheel figures are averages over all drawings; the variance is the mean square minus the
        // squared mean, floored at 0 for rounding.
        const long double mean = Ld(tallies.Sum[c]) / all;
        result.Wheel.AtLeastOne[c] = double(Ld(tallies.Any[c]) / all);
        result.Wheel.Expected[c] = double(mean);
        result.Wheel.Variance[c] = double(std::max<long double>(0, Ld(tallies.Squares[c]) / all - mean * mean));
        result.Wheel.Best[c] = double(Ld(tallies.Best[c]) / all);

        const long double m = Ld(result.Field), p = Ld(result.FieldInCategory[c]) / m;
        // Random figures treat t distinct tickets drawn from the field: at least one is 1 −
        // NoneOf, the mean t × p, and the variance hypergeometric, with (m − t)/(m − 1) for
        // drawing without replacement.
        result.Random.AtLeastOne[c] = double(1 - NoneOf(result.Field, result.FieldInCategory[c], t));
        result.Random.Expected[c] = double(t * p);
        result.Random.Variance[c] = m > 1 ? double(t * p * (1 - p) * (m - t) / (m - 1)) : 0.0;
        // Best ticket in category c is the chance of no ticket in any better category minus the
        // chance of none in c or better; prizeField accumulates the better categories, which works
        // because a ticket falls in at most one category.
        const long double before = NoneOf(result.Field, prizeField, t);
        prizeField += result.FieldInCategory[c];
        result.Random.Best[c] = double(before - NoneOf(result.Field, prizeField, t));
    }
    // The last slot is no prize at all; for random tickets, none of them lands in any category.
    result.Wheel.Best[cats] = double(Ld(tallies.Best[cats]) / all);
    result.Random.Best[cats] = double(NoneOf(result.Field, prizeField, t));
    result.Wheel.AnyPrize = 1 - result.Wheel.Best[cats];
    result.Random.AnyPrize = 1 - result.Random.Best[cats];
    // Return sums amount × expected prize tickets over the categories, then divides by the ticket
    // count.
    for (tOddsFigures *f : {&result.Wheel, &result.Random}) {
        for (size_t c = 0; c < cats; ++c)
            f->ReturnPerDrawing += s.Categories[c].Amount * f->Expected[c];
        f->ReturnPerTicket = f->ReturnPerDrawing / double(t);
    }

    // Each ticket alone has a random ticket's odds when all its numbers lie within the game.
    result.SameExpectation = true;
    // A single number outside 1 … n is enough to clear it.
    for (int32_t i = 1; i <= wheel.NumberCount(); ++i) {
        const int32_t x = wheel.Numbers()[size_t(i)];
        if (x < 1 || x > n)
            result.SameExpectation = false;
    }
    return result;
}

std::optional<tPrizeAmounts> tWheelOdds::ParseAmounts(const QString &text, QString *bad)
{
    tPrizeAmounts amounts;
    // Example: "3=10, 4+1b=500" gives {3, 0} → 10 and {4, 1} → 500; the "b" is optional and
    // case-insensitive, a repeated category keeps its last amount, and empty text gives an empty
    // map.
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        const QStringList pair = item.split(u'=');
        const QStringList cat = pair.value(0).trimmed().split(u'+');
        bool ok = pair.size() == 2 && cat.size() <= 2;
        const int main = ok ? cat[0].trimmed().toInt(&ok) : 0;
        int bonus = 0;
        if (ok && cat.size() == 2) {
            QString b = cat[1].trimmed();
            if (b.endsWith(u'b', Qt::CaseInsensitive))
                b.chop(1);
            bonus = b.toInt(&ok);
        }
        const double amount = ok ? pair[1].trimmed().toDouble(&ok) : 0;
        // Any bad item rejects the whole text, with that item trimmed into bad when given;
        // !(amount >= 0) also catches NaN.
        if (!ok || main < 0 || main > kMaxMainMatches || bonus < 0 || bonus > kMaxBonusMatches || !(amount >= 0)
            || !std::isfinite(amount)) {
            if (bad)
                *bad = item.trimmed();
            return std::nullopt;
        }
        amounts[{main, bonus}] = amount;
    }
    return amounts;
}

QString tWheelOdds::OneIn(double probability)
{
    // Zero, negative or NaN reads "never". Examples: 0.25 gives "1 in 4.00", 1/13,983,816 gives "1
    // in 13,983,816", and odds of 1e15 or more switch to three significant digits.
    if (!(probability > 0))
        return QStringLiteral("never");
    if (probability >= 1)
        return QStringLiteral("certain");
    const double odds = 1.0 / probability;
    if (odds < 10)
        return QCoreApplication::translate("tWheelOdds", "1 in %1").arg(odds, 0, 'f', 2);
    if (odds < 1e15)
        return QCoreApplication::translate("tWheelOdds", "1 in ") + Grouped(QString::number(std::llround(odds)));
    return QCoreApplication::translate("tWheelOdds", "1 in %1").arg(odds, 0, 'g', 3);
}

QString tWheelOdds::CountText(tOddsCount count, bool grouped)
{
    // Digits are peeled off by % 10 and prepended, using only arithmetic on tOddsCount itself.
    if (count == 0)
        return QStringLiteral("0");
    QString digits;
    while (count > 0) {
        digits.prepend(QChar(u'0' + int(count % 10)));
        count /= 10;
    }
    return grouped ? Grouped(digits) : digits;
}

QString tWheelOdds::PercentText(double probability)
{
    // Values that would round to 100.00% or 0.00% at two decimals without being exactly 1 or 0 get
    // a bound instead; 0.99996 reads "more than 99.99%".
    if (probability < 1 && probability >= 0.99995)
        return QCoreApplication::translate("tWheelOdds", "more than 99.99%");
    if (probability > 0 && probability < 0.00005)
        return QCoreApplication::translate("tWheelOdds", "less than 0.01%");
    return QLocale().toString(probability * 100, 'f', 2) + u'%';
}

QString tWheelOdds::ChanceText(double probability)
{
    // Near-certain chances read as the small complement, e.g. 0.9999 gives "all but 1 in 10,000";
    // from 1% below that a percentage; anything else, 0 and 1 included, goes to OneIn.
    if (probability >= 0.9995 && probability < 1)
        return QCoreApplication::translate("tWheelOdds", "all but ") + OneIn(1 - probability);
    if (probability >= 0.01 && probability < 1)
        return QLocale().toString(probability * 100, 'f', 2) + u'%';
    return OneIn(probability);
}

QStringList tWheelOdds::TableHeadings()
{
    // Ten columns in the order TableRows fills them: prize, amount, then at least one, tickets per
    // drawing, standard deviation and best ticket for the wheel and then for random tickets.
    return {QCoreApplication::translate("tWheelOdds", "Prize"),
            QCoreApplication::translate("tWheelOdds", "Amount"),
            QCoreApplication::translate("tWheelOdds", "Wheel: at least one"),
            QCoreApplication::translate("tWheelOdds", "Wheel: tickets per drawing"),
            QCoreApplication::translate("tWheelOdds", "Wheel: std. dev."),
            QCoreApplication::translate("tWheelOdds", "Wheel: best ticket"),
            QCoreApplication::translate("tWheelOdds", "Random: at least one"),
            QCoreApplication::translate("tWheelOdds", "Random: tickets per drawing"),
            QCoreApplication::translate("tWheelOdds", "Random: std. dev."),
            QCoreApplication::translate("tWheelOdds", "Random: best ticket")};
}

std::vector<QStringList> tWheelOdds::TableRows(const tWheelOddsResult &r)
{
    std::vector<QStringList> rows;
    if (!r.Error.isEmpty() || r.Cancelled)
        return rows;
    auto number = [](double v) { return QString::number(v, 'g', 4); };
    for (size_t c = 0; c < r.Categories.size(); ++c) {
        const double amount = r.Categories[c].Amount;
        QString amountText;
        // Amounts of 0 or less stay blank; whole amounts below 1e15 show grouped without decimals,
        // others with two, so 1500 shows "1,500" and 2.5 shows "2.50".
        if (amount > 0)
            amountText = amount == std::floor(amount) && amount < 1e15 ? Grouped(QString::number(int64_t(amount)))
                                                                       : QString::number(amount, 'f', 2);
        QStringList row{r.Categories[c].Label, amountText};
        for (const tOddsFigures *f : {&r.Wheel, &r.Random})
            row << ChanceText(f->AtLeastOne[c]) << number(f->Expected[c]) << number(std::sqrt(f->Variance[c]))
                << ChanceText(f->Best[c]);
        rows.push_back(row);
    }
    const size_t none = r.Categories.size();
    // No prize fills only the two best-ticket columns from the extra Best slot; Any prize fills
    // only the two at-least-one columns.
    rows.push_back({QCoreApplication::translate("tWheelOdds", "No prize"), QString(), QString(), QString(), QString(),
                    ChanceText(r.Wheel.Best[none]), QString(), QString(), QString(), ChanceText(r.Random.Best[none])});
    rows.push_back({QCoreApplication::translate("tWheelOdds", "Any prize"), QString(), ChanceText(r.Wheel.AnyPrize),
                    QString(), QString(), QString(), ChanceText(r.Random.AnyPrize), QString(), QString(), QString()});
    return rows;
}

QString tWheelOdds::Meaning(const tWheelOddsResult &result)
{
    if (!result.Error.isEmpty() || result.Cancelled)
        return {};
    const QString wheel = PercentText(result.Wheel.AnyPrize);
    const QString random = PercentText(result.Random.AnyPrize);
    // A wheel number outside the game lowers the wheel's prize rate, so the equal-expectation text
    // would not hold.
    if (!result.SameExpectation)
        return QCoreApplication::translate(
                   "tWheelOdds",
                   "Some of the wheel's numbers lie outside this game, so its tickets win less often than "
                   "random ones: it wins a prize in %1 of drawings, %2 random tickets in %3.")
            .arg(wheel, Grouped(QString::number(result.Tickets)), random);
    return QCoreApplication::translate(
               "tWheelOdds", "The wheel wins a prize in %1 of drawings and %2 random tickets in %3, yet both win the "
                             "same number of prizes per ticket on average: a wheel spreads its prizes differently, it "
                             "does not change how many you can expect.")
        .arg(wheel, Grouped(QString::number(result.Tickets)), random);
}
