#include "core/covering.h"
#include "core/combinatorics.h"

#include "core/coverproof.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace covering {
namespace {

using Clock = std::chrono::steady_clock;

// splitmix64: the same numbers on every platform and library, unlike the standard distributions.
class tRandom {
public:
    explicit tRandom(uint64_t seed) : fState(seed) {}
    uint64_t Next()
    {
        uint64_t z = (fState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t n) { return Next() % n; }
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }

private:
    uint64_t fState;
};

int NthBit(uint64_t mask, uint64_t n)
{
    while (n--)
        mask &= mask - 1;
    return std::countr_zero(mask);
}

uint64_t RandomBitOf(tRandom &rng, uint64_t mask)
{
    return uint64_t(1) << NthBit(mask, rng.Below(uint64_t(std::popcount(mask))));
}

// Every r-subset of the bits of mask.
void SubsetsOf(uint64_t mask, int r, std::vector<uint64_t> &out)
{
    out.clear();
    std::array<int, 64> elems{};
    int n = 0;
    for (uint64_t m = mask; m; m &= m - 1)
        elems[n++] = std::countr_zero(m);
    if (r < 0 || r > n)
        return;
    if (r == 0) {
        out.push_back(0);
        return;
    }
    std::array<int, 64> idx{};
    for (int i = 0; i < r; ++i)
        idx[i] = i;
    for (;;) {
        uint64_t s = 0;
        for (int i = 0; i < r; ++i)
            s |= uint64_t(1) << elems[idx[i]];
        out.push_back(s);
        int i = r - 1;
        while (i >= 0 && idx[i] == n - r + i)
            --i;
        if (i < 0)
            break;
        ++idx[i];
        for (int j = i + 1; j < r; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

// Binomials for ranking subsets of up to 64 points, up to 10 at a time.
struct tBinomials {
    std::array<std::array<int64_t, 11>, 65> C{};
    tBinomials()
    {
        for (int n = 0; n <= 64; ++n) {
            C[n][0] = 1;
            for (int k = 1; k <= 10; ++k)
                C[n][k] = Binomial(n, k);
        }
    }
};
const tBinomials &Binomials()
{
    static const tBinomials table;
    return table;
}

constexpr uint32_t kNowhere = std::numeric_limits<uint32_t>::max();

class tSearch {
public:
    tSearch(const tCoverParams &p, const tCoverProgressFn &progress)
        : P(p), fProgress(progress), fRng(p.Seed), C(Binomials().C)
    {
        fAll = (uint64_t(1) << P.V) - 1;
        fTargets = C[P.V][P.M];
        fStart = Clock::now();
    }

    tCoverOutcome Run()
    {
        tCoverOutcome out;
        ClearBlocks();
        if (!Greedy()) {
            out.Error = "the greedy start needs more tickets than a wheel can hold";
            return out;
        }
        std::vector<uint64_t> best = fBlocks;
        fGreedySeconds = Elapsed();
        Report(best.size(), true);
        if (!fEnded && !Reached(best.size())) {
            OrbitPhase(best);
            if (fBlocks != best)
                LoadBlocks(best);
        }
        // Drop blocks and anneal until covered again. Large sets drop several at once; when the
        // annealing stalls, the greedy covers the rest, which gives a valid set to go on from.
        while (!fEnded && fBlocks.size() > 1 && !Reached(best.size())) {
            const size_t drop = fBlocks.size() < 1000 ? 1 : fBlocks.size() / 500;
            for (size_t i = 0; i < drop && fBlocks.size() > 1; ++i)
                DropWeakestBlock();
            const int annealed = Anneal();
            if (annealed < 0)
                break;
            if (annealed == 0 && !Greedy())
                break;
            if (fBlocks.size() < best.size()) {
                best = fBlocks;
                Report(best.size(), true);
            }
        }
        out.Blocks = std::move(best);
        out.Stopped = fStopped;
        out.Seconds = Elapsed();
        out.Moves = fMoves;
        return out;
    }

private:
    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - fStart).count(); }

    bool Reached(size_t size) const { return P.TargetSize > 0 && int64_t(size) <= P.TargetSize; }

    void ClearBlocks()
    {
        fBlocks.clear();
        fCount.assign(size_t(fTargets), 0);
        fWhere.resize(size_t(fTargets));
        fList.resize(size_t(fTargets));
        for (int64_t r = 0; r < fTargets; ++r) {
            fWhere[size_t(r)] = uint32_t(r);
            fList[size_t(r)] = uint32_t(r);
        }
    }

    void LoadBlocks(const std::vector<uint64_t> &blocks)
    {
        ClearBlocks();
        for (uint64_t b : blocks)
            AddBlock(b);
    }

    int64_t Rank(uint64_t s) const
    {
        int64_t r = 0;
        for (int j = 1; s; ++j, s &= s - 1)
            r += C[std::countr_zero(s)][j];
        return r;
    }

    uint64_t Unrank(int64_t r) const
    {
        uint64_t s = 0;
        int top = P.V - 1;
        for (int j = P.M; j >= 1; --j) {
            while (C[top][j] > r)
                --top;
            r -= C[top][j];
            s |= uint64_t(1) << top;
            --top;
        }
        return s;
    }

    template <class F> void ForEachCovered(uint64_t block, F &&f)
    {
        for (int i = P.T; i <= std::min(P.K, P.M); ++i) {
            SubsetsOf(block, i, fInside);
            SubsetsOf(fAll & ~block, P.M - i, fOutside);
            for (uint64_t a : fInside)
                for (uint64_t c : fOutside)
                    f(Rank(a | c));
        }
    }

    void Cover(int64_t r)
    {
        if (fCount[size_t(r)]++ == 0) {
            const uint32_t at = fWhere[size_t(r)];
            const uint32_t last = fList.back();
            fList[at] = last;
            fWhere[last] = at;
            fList.pop_back();
            fWhere[size_t(r)] = kNowhere;
        }
    }

    void Uncover(int64_t r)
    {
        if (--fCount[size_t(r)] == 0) {
            fWhere[size_t(r)] = uint32_t(fList.size());
            fList.push_back(uint32_t(r));
        }
    }

    void AddBlock(uint64_t b)
    {
        fBlocks.push_back(b);
        ForEachCovered(b, [this](int64_t r) { Cover(r); });
    }

    // Checks the clock, the caller and the move limit; false once the search must end.
    bool Tick()
    {
        if (fEnded)
            return false;
        const double now = Elapsed();
        if (now >= P.BudgetSeconds || (P.MaxMoves > 0 && fMoves >= P.MaxMoves)) {
            fEnded = true;
            return false;
        }
        if (now - fLastReport >= 0.1)
            Report(fBestSize, false);
        return !fEnded;
    }

    void Report(size_t bestSize, bool found)
    {
        if (found)
            fBestSize = bestSize;
        fLastReport = Elapsed();
        if (!fProgress)
            return;
        tCoverProgress p;
        p.BestSize = int64_t(fBestSize);
        p.Trying = found ? int64_t(fBestSize) - 1 : int64_t(fBlocks.size());
        p.Uncovered = int64_t(fList.size());
        p.Seconds = fLastReport;
        if (!fProgress(p)) {
            fStopped = true;
            fEnded = true;
        }
    }

    // A block that covers the target s: some of s (at least T), the rest from outside it.
    uint64_t Candidate(uint64_t s)
    {
        const int most = std::min(P.K, P.M);
        const int fromS = P.T + int(fRng.Below(uint64_t(most - P.T + 1)));
        uint64_t b = 0;
        uint64_t pool = s;
        for (int i = 0; i < fromS; ++i) {
            const uint64_t bit = RandomBitOf(fRng, pool);
            b |= bit;
            pool &= ~bit;
        }
        pool = fAll & ~s;
        while (std::popcount(b) < P.K) {
            if (!pool)
                pool = fAll & ~b;
            const uint64_t bit = RandomBitOf(fRng, pool);
            b |= bit;
            pool &= ~bit;
        }
        return b;
    }

    // Adds, for a random uncovered target, the best of a few blocks that cover it, until every
    // target is covered. Always runs to the end: it is what a stop early falls back on.
    bool Greedy()
    {
        constexpr int kTries = 12;
        while (!fList.empty()) {
            if (int64_t(fBlocks.size()) >= kMaxBlocks)
                return false;
            const uint64_t s = Unrank(fList[fRng.Below(fList.size())]);
            const int tries = fEnded ? 1 : kTries;
            uint64_t best = 0;
            int64_t bestGain = -1;
            for (int i = 0; i < tries; ++i) {
                const uint64_t b = Candidate(s);
                int64_t gain = 0;
                ForEachCovered(b, [&](int64_t r) { gain += fCount[size_t(r)] == 0; });
                if (gain > bestGain) {
                    bestGain = gain;
                    best = b;
                }
            }
            AddBlock(best);
            Tick();
        }
        // A stop during the start still leaves the start to improve on, unless asked to end.
        return true;
    }

    // Removes the block that alone covers the fewest targets, among a sample when there are
    // many blocks (each look costs as much as a block's whole reach).
    void DropWeakestBlock()
    {
        constexpr size_t kSample = 48;
        size_t weakest = 0;
        int64_t fewest = std::numeric_limits<int64_t>::max();
        const bool all = fBlocks.size() <= kSample;
        for (size_t n = 0; n < (all ? fBlocks.size() : kSample); ++n) {
            const size_t i = all ? n : size_t(fRng.Below(fBlocks.size()));
            int64_t alone = 0;
            ForEachCovered(fBlocks[i], [&](int64_t r) { alone += fCount[size_t(r)] == 1; });
            if (alone < fewest) {
                fewest = alone;
                weakest = i;
            }
        }
        const uint64_t b = fBlocks[weakest];
        fBlocks[weakest] = fBlocks.back();
        fBlocks.pop_back();
        ForEachCovered(b, [this](int64_t r) { Uncover(r); });
    }

    struct tSwap {
        size_t Which = 0; // the block
        uint64_t X = 0;   // out of it
        uint64_t Y = 0;   // into it
    };

    // A swap that brings a random uncovered target one number nearer to being covered: in one of
    // the blocks sharing the most numbers with it, a number outside the target for one inside.
    tSwap PickSwap()
    {
        const uint64_t s = Unrank(fList[fRng.Below(fList.size())]);
        // Among many blocks a random sample stands in for all of them.
        constexpr size_t kLook = 256;
        const bool all = fBlocks.size() <= kLook;
        fNear.clear();
        int closest = -1;
        for (size_t n = 0; n < (all ? fBlocks.size() : kLook); ++n) {
            const size_t i = all ? n : size_t(fRng.Below(fBlocks.size()));
            const int meet = std::popcount(fBlocks[i] & s);
            if (meet > closest) {
                closest = meet;
                fNear.clear();
            }
            if (meet == closest)
                fNear.push_back(i);
        }
        tSwap swap;
        swap.Which = fNear[fRng.Below(fNear.size())];
        swap.X = RandomBitOf(fRng, fBlocks[swap.Which] & ~s);
        swap.Y = RandomBitOf(fRng, s & ~fBlocks[swap.Which]);
        return swap;
    }

    // Targets that swapping x out of block b and y in would uncover (lost) and cover (gained):
    // those meeting b in exactly T numbers, x among them and y not, and their twins with y for x.
    int64_t SwapCost(uint64_t b, uint64_t x, uint64_t y)
    {
        SubsetsOf(b & ~x, P.T - 1, fInside);
        SubsetsOf(fAll & ~b & ~y, P.M - P.T, fOutside);
        fLost.clear();
        fGained.clear();
        int64_t delta = 0;
        for (uint64_t a : fInside)
            for (uint64_t c : fOutside) {
                const int64_t lost = Rank(a | c | x);
                const int64_t gained = Rank(a | c | y);
                fLost.push_back(lost);
                fGained.push_back(gained);
                delta += fCount[size_t(lost)] == 1;
                delta -= fCount[size_t(gained)] == 0;
            }
        return delta;
    }

    // Simulated annealing on the current number of blocks until every target is covered (1),
    // the count of uncovered targets has not reached a new low for a long time (0) or the search
    // must end (−1). A move takes a random uncovered target and a block one swap away from
    // covering it, and makes that swap.
    int Anneal()
    {
        constexpr int64_t kStall = 40'000;
        size_t fewest = fList.size();
        int64_t lowAt = fMoves;
        constexpr double kHot = 0.4;
        constexpr double kCold = 0.02;
        constexpr double kCooling = 0.9995;
        double temperature = kHot;
        while (!fList.empty()) {
            if ((fMoves & 255) == 0 && !Tick())
                return -1;
            if (fList.size() < fewest) {
                fewest = fList.size();
                lowAt = fMoves;
            } else if (fMoves - lowAt > kStall) {
                return 0;
            }
            ++fMoves;
            const tSwap swap = PickSwap();
            const int64_t delta = SwapCost(fBlocks[swap.Which], swap.X, swap.Y);
            if (delta <= 0 || fRng.Unit() < std::exp(-double(delta) / temperature))
                CommitSwap(swap.Which, swap.X, swap.Y);
            temperature *= kCooling;
            if (temperature < kCold)
                temperature = kHot;
        }
        return 1;
    }

    // Makes the swap SwapCost last looked at.
    void CommitSwap(size_t i, uint64_t x, uint64_t y)
    {
        for (int64_t r : fLost)
            Uncover(r);
        for (int64_t r : fGained)
            Cover(r);
        fBlocks[i] = (fBlocks[i] & ~x) | y;
    }

    // Swaps x out of block i and y in, keeping the counts.
    void SwapInBlock(size_t i, uint64_t x, uint64_t y)
    {
        SwapCost(fBlocks[i], x, y);
        CommitSwap(i, x, y);
    }

    // A cyclic group of permutations of the points: Cycles cycles of Length points each, the
    // rest fixed. Power[h][p] is the image of point p under the generator applied h times.
    struct tCyclicGroup {
        int Length = 0;
        std::vector<std::array<uint8_t, 64>> Power;
        uint64_t Image(size_t h, uint64_t mask) const
        {
            uint64_t out = 0;
            for (; mask; mask &= mask - 1)
                out |= uint64_t(1) << Power[h][size_t(std::countr_zero(mask))];
            return out;
        }
    };

    // Many of the best designs are unions of orbits under such a group, and searching among
    // unions of orbits is a far smaller problem than searching among all sets of blocks.
    std::vector<tCyclicGroup> CyclicGroups() const
    {
        std::vector<tCyclicGroup> groups;
        for (int cycles = 1; cycles <= 4; ++cycles)
            for (int fixed = 0; fixed <= 2; ++fixed) {
                if ((P.V - fixed) % cycles != 0 || (P.V - fixed) / cycles < 3)
                    continue;
                tCyclicGroup g;
                g.Length = (P.V - fixed) / cycles;
                const int moved = g.Length * cycles;
                for (int h = 0; h < g.Length; ++h) {
                    std::array<uint8_t, 64> image{};
                    for (int p = 0; p < P.V; ++p)
                        image[size_t(p)] = uint8_t(
                            p < moved ? p / g.Length * g.Length + (p % g.Length + h) % g.Length : p);
                    g.Power.push_back(image);
                }
                groups.push_back(std::move(g));
            }
        std::stable_sort(groups.begin(), groups.end(),
                         [](const tCyclicGroup &a, const tCyclicGroup &b) { return a.Length > b.Length; });
        return groups;
    }

    // A design over more points gives one over fewer: a block's numbers beyond the last are
    // replaced by numbers it lacks, and every group of the fewer numbers meets it as before. So
    // the orbit search also runs over one and two numbers more, where a better design may lie
    // (the 22-number one of 77 blocks gives 77 for 20 and 21 numbers).
    std::vector<uint64_t> Narrowed(const std::vector<uint64_t> &blocks)
    {
        std::vector<uint64_t> out;
        out.reserve(blocks.size());
        for (uint64_t b : blocks) {
            uint64_t kept = b & fAll;
            while (std::popcount(kept) < P.K)
                kept |= RandomBitOf(fRng, fAll & ~kept);
            out.push_back(kept);
        }
        // An orbit may repeat a block (a short orbit), and narrowing may make two alike.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // One group's orbit search, over this search's numbers or a wider one's.
    struct tOrbitTask {
        tSearch *Search;
        tCyclicGroup Group;
        size_t Next = std::numeric_limits<size_t>::max(); // orbits to try going down
    };
    enum class tAttempt { Covered, Failed, PhaseOver };
    struct tPhaseLimits {
        double SliceSeconds = 0;
        int64_t SliceMoves = 0;
        double EndSeconds = 0;
        int64_t EndMoves = 0; // 0 = moves do not limit it
    };

    // One orbit annealing of the task's group within a slice; a design found becomes the best
    // when it is smaller.
    tAttempt OrbitAttempt(tOrbitTask &task, size_t orbits, bool goOn, const tPhaseLimits &limits,
                          std::vector<uint64_t> &best)
    {
        if (fEnded || Elapsed() >= limits.EndSeconds || (limits.EndMoves > 0 && fMoves >= limits.EndMoves))
            return tAttempt::PhaseOver;
        // Laying out a fresh set of orbits costs about what the greedy start did; a slice too
        // short to do more than that is left out (by the clock only, so that a move limit still
        // makes the same wheel).
        if (P.MaxMoves == 0 && !goOn && limits.SliceSeconds < 2 * fGreedySeconds)
            return tAttempt::Failed;
        tSearch &search = *task.Search;
        const double until = std::min(Elapsed() + limits.SliceSeconds, limits.EndSeconds);
        const int64_t movesBefore = search.fMoves;
        const bool covered = search.OrbitAnneal(task.Group, orbits, goOn, until,
                                                limits.EndMoves > 0 ? movesBefore + limits.SliceMoves : 0);
        if (&search != this)
            fMoves += search.fMoves - movesBefore;
        if (!covered)
            return tAttempt::Failed;
        std::vector<uint64_t> found = Narrowed(search.fBlocks);
        if (found.size() < best.size()) {
            best = std::move(found);
            Report(best.size(), true);
        }
        return Reached(best.size()) ? tAttempt::PhaseOver : tAttempt::Covered;
    }

    // Part of the budget goes to searching among unions of orbits.
    //
    // For "t if t" where the Schönheim bound is the size of a Steiner system (of the numbers, or
    // of one or two more), such a system, when there is one, is often a union of orbits of a
    // group whose orbit length divides that size; such groups first get a search started at
    // exactly that size, a quarter of the budget between them.
    //
    // Then each group in turn goes below the best size as long as it succeeds within its
    // allowance; rounds repeat with doubled allowances, each group going on from the size it
    // last failed at.
    void OrbitPhase(std::vector<uint64_t> &best)
    {
        constexpr double kExactShare = 0.25;
        constexpr double kShare = 0.25; // for going down
        constexpr int kRounds = 5;      // the first round gets 1/31 of their share, the last 16/31
        // Searches over more numbers only where their counts stay small.
        constexpr int64_t kMaxWiderTargets = 1'000'000;
        // The wider searches report through this one, so that Stop and the clock reach them.
        const tCoverProgressFn keepUp = [this](const tCoverProgress &) { return Tick(); };
        std::vector<std::unique_ptr<tSearch>> wider;
        std::vector<tOrbitTask> tasks;
        std::vector<std::pair<tOrbitTask, size_t>> exact; // with the orbits meeting the bound
        for (int more = 0; more <= 2; ++more) {
            tSearch *search = this;
            if (more > 0) {
                tCoverParams q = P;
                q.V = P.V + more;
                q.MaxMoves = 0;
                q.TargetSize = 0;
                if (!CoverParamsProblem(q).empty() || Binomials().C[q.V][q.M] > kMaxWiderTargets)
                    break;
                wider.push_back(std::make_unique<tSearch>(q, keepUp));
                search = wider.back().get();
                search->fStart = fStart;
            }
            // Only where the bound is the size of a Steiner system: every t-group in one block.
            const int64_t groupsOnce = C[P.V + more][P.T] / C[P.K][P.T];
            const bool steinerSize = P.T == P.M && C[P.V + more][P.T] % C[P.K][P.T] == 0
                                     && coverproof::SchoenheimBound(P.V + more, P.K, P.T) == groupsOnce;
            const int64_t bound = steinerSize ? groupsOnce : 0;
            for (tCyclicGroup &g : search->CyclicGroups()) {
                if (bound > 0 && bound % g.Length == 0 && size_t(bound) < best.size())
                    exact.push_back({{search, g}, size_t(bound / g.Length)});
                tasks.push_back({search, std::move(g)});
            }
        }
        const double exactShare = exact.empty() ? 0 : kExactShare;
        tPhaseLimits limits;
        limits.EndSeconds = P.BudgetSeconds * exactShare;
        limits.EndMoves = P.MaxMoves > 0 ? int64_t(double(P.MaxMoves) * exactShare) : 0;
        for (size_t e = 0; e < exact.size(); ++e) {
            limits.SliceSeconds = (limits.EndSeconds - Elapsed()) / double(exact.size() - e);
            limits.SliceMoves = limits.EndMoves > 0 ? (limits.EndMoves - fMoves) / int64_t(exact.size() - e) : 0;
            if (OrbitAttempt(exact[e].first, exact[e].second, false, limits, best) == tAttempt::PhaseOver
                && Reached(best.size()))
                return;
        }
        limits.EndSeconds = P.BudgetSeconds * (exactShare + kShare);
        limits.EndMoves = P.MaxMoves > 0 ? int64_t(double(P.MaxMoves) * (exactShare + kShare)) : 0;
        const double startSeconds = Elapsed();
        const int64_t startMoves = fMoves;
        double share = 1.0 / double(((1 << kRounds) - 1) * tasks.size());
        for (int round = 0; round < kRounds && !fEnded; ++round, share *= 2) {
            limits.SliceSeconds = (limits.EndSeconds - startSeconds) * share;
            limits.SliceMoves = int64_t(double(limits.EndMoves - startMoves) * share);
            for (tOrbitTask &task : tasks) {
                const size_t n = size_t(task.Group.Length);
                bool goOn = false;
                for (size_t &orbits = task.Next;; --orbits, goOn = true) {
                    orbits = std::min(orbits, (best.size() - 1) / n);
                    if (orbits == 0 || (P.TargetSize > 0 && int64_t(orbits * n) < P.TargetSize))
                        break;
                    const tAttempt a = OrbitAttempt(task, orbits, goOn, limits, best);
                    if (a == tAttempt::PhaseOver)
                        return;
                    if (a == tAttempt::Failed)
                        break;
                }
            }
        }
    }

    // Starts the orbit search afresh with random base blocks, or, when the blocks are already
    // whole orbits under the group, goes on from them without the orbit that alone covers least.
    void SeedOrbits(const tCyclicGroup &g, size_t orbits, bool goOn)
    {
        const size_t n = size_t(g.Length);
        if (!goOn) {
            ClearBlocks();
            for (size_t j = 0; j < orbits; ++j) {
                uint64_t b = 0;
                while (std::popcount(b) < P.K)
                    b |= RandomBitOf(fRng, fAll & ~b);
                for (size_t h = 0; h < n; ++h)
                    AddBlock(g.Image(h, b));
            }
            return;
        }
        while (fBlocks.size() > orbits * n) {
            constexpr size_t kSample = 16;
            const size_t have = fBlocks.size() / n;
            size_t weakest = 0;
            int64_t fewest = std::numeric_limits<int64_t>::max();
            for (size_t c = 0; c < std::min(have, kSample); ++c) {
                const size_t j = have <= kSample ? c : size_t(fRng.Below(have));
                int64_t alone = 0;
                for (size_t h = 0; h < n; ++h)
                    ForEachCovered(fBlocks[j * n + h], [&](int64_t r) { alone += fCount[size_t(r)] == 1; });
                if (alone < fewest) {
                    fewest = alone;
                    weakest = j;
                }
            }
            const size_t last = have - 1;
            for (size_t h = 0; h < n; ++h) {
                const uint64_t b = fBlocks[weakest * n + h];
                ForEachCovered(b, [this](int64_t r) { Uncover(r); });
                fBlocks[weakest * n + h] = fBlocks[last * n + h];
            }
            fBlocks.resize(last * n);
        }
    }

    // Annealing over `orbits` orbits of blocks under the group: block j * n + h is the image of
    // base block j under the generator applied h times, and a move swaps a number in one base
    // block and so in its whole orbit. True when every target got covered before the deadline.
    bool OrbitAnneal(const tCyclicGroup &g, size_t orbits, bool goOn, double untilSeconds, int64_t untilMoves)
    {
        const size_t n = size_t(g.Length);
        SeedOrbits(g, orbits, goOn);
        // Going on from a near cover: one cooling over the whole allowance, starting cool so as
        // not to undo it. Afresh: coolings from hot to cold of 2^18 moves each, as many as fit; a
        // design that exactly fits tends to appear in one of them.
        const double kHot = goOn ? 0.3 : 1.0;
        constexpr double kCold = 0.05;
        constexpr int64_t kCycle = 262'144;
        const double fromSeconds = Elapsed();
        const int64_t fromMoves = fMoves;
        double temperature = kHot;
        while (!fList.empty()) {
            if ((fMoves & 63) == 0) {
                if (!Tick())
                    return false;
                // The seeding may itself have used up the allowance.
                const double now = Elapsed();
                if (now >= untilSeconds || (untilMoves > 0 && fMoves >= untilMoves))
                    return false;
                double done = (now - fromSeconds) / (untilSeconds - fromSeconds);
                if (untilMoves > 0)
                    done = std::max(done, double(fMoves - fromMoves) / double(untilMoves - fromMoves));
                const double cooled = goOn ? done : double((fMoves - fromMoves) % kCycle) / double(kCycle);
                temperature = kHot * std::pow(kCold / kHot, cooled);
            }
            ++fMoves;
            // The swap is made in the base block, and so in every block of its orbit.
            const tSwap swap = PickSwap();
            const size_t base = swap.Which / n * n;
            const size_t back = (n - swap.Which % n) % n;
            const uint64_t x = g.Image(back, swap.X);
            const uint64_t y = g.Image(back, swap.Y);
            const int64_t before = int64_t(fList.size());
            for (size_t h = 0; h < n; ++h)
                SwapInBlock(base + h, g.Image(h, x), g.Image(h, y));
            const int64_t delta = int64_t(fList.size()) - before;
            if (delta > 0 && fRng.Unit() >= std::exp(-double(delta) / (temperature * double(n))))
                for (size_t h = n; h-- > 0;)
                    SwapInBlock(base + h, g.Image(h, y), g.Image(h, x));
        }
        return true;
    }

    const tCoverParams P;
    const tCoverProgressFn &fProgress;
    tRandom fRng;
    const std::array<std::array<int64_t, 11>, 65> &C;
    uint64_t fAll = 0;
    int64_t fTargets = 0;
    std::vector<uint16_t> fCount;
    std::vector<uint32_t> fWhere;
    std::vector<uint32_t> fList; // the uncovered targets
    std::vector<uint64_t> fBlocks;
    std::vector<uint64_t> fInside, fOutside;
    std::vector<int64_t> fLost, fGained;
    std::vector<size_t> fNear;
    Clock::time_point fStart;
    double fLastReport = 0;
    size_t fBestSize = 0;
    double fGreedySeconds = 0; // what the greedy start took
    int64_t fMoves = 0;
    bool fEnded = false;
    bool fStopped = false;
};

} // namespace

std::string CoverParamsProblem(const tCoverParams &p)
{
    if (p.V < 1 || p.V > kMaxPoints)
        return "between 1 and 63 numbers can be wheeled";
    if (p.K < 1 || p.K > p.V || p.K > 10)
        return "a ticket holds 1 to 10 of the numbers, and no more than there are";
    if (p.T < 1 || p.T > p.M || p.T > p.K)
        return "the guarantee needs 1 <= t <= m and t no larger than a ticket";
    if (p.M > p.V || p.M > 10)
        return "m can be at most the count of numbers and at most 10";
    if (Binomials().C[p.V][p.M] > kMaxTargets)
        return "too many " + std::to_string(p.M) + "-number groups to search ("
               + std::to_string(Binomials().C[p.V][p.M]) + ")";
    return {};
}

tCoverOutcome FindCovering(const tCoverParams &params, const tCoverProgressFn &progress)
{
    tCoverOutcome out;
    out.Error = CoverParamsProblem(params);
    if (!out.Error.empty())
        return out;
    tSearch search(params, progress);
    return search.Run();
}

} // namespace covering
