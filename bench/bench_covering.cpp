// Abbreviated wheels: the size the search reaches on the README's grid of guarantees within a
// budget (TESSARO_COVER_BUDGET seconds per entry, default 30, one core), and the speed of the
// exhaustive proof on the largest case of the grid.
//
//   build/bench/bench_covering --benchmark_filter=Proof
//   TESSARO_COVER_BUDGET=10 build/bench/bench_covering --benchmark_filter=Grid
//   build/bench/bench_covering --benchmark_filter=Moves
//
// The proofs of whole fields (49 and 80 numbers, "3 if 6") take wheels made of two halves: a
// drawing of 6 puts 3 in one half, so a "3 if 3" wheel of each half (searched here under a move
// limit, the same every run) makes one.
//
// Each grid entry runs once; its counters are the size found, the lower bound and the seconds
// the search took (less than the budget when it reached the bound).
#include "core/covering.h"
#include "core/coverproof.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

double Budget()
{
    const char *text = std::getenv("TESSARO_COVER_BUDGET");
    const double budget = text ? std::atof(text) : 0;
    return budget > 0 ? budget : 30;
}

void BM_Grid(benchmark::State &state)
{
    covering::tCoverParams p;
    p.V = int(state.range(0));
    p.K = int(state.range(1));
    p.T = int(state.range(2));
    p.M = int(state.range(3));
    p.Seed = 1;
    p.BudgetSeconds = Budget();
    p.TargetSize = coverproof::LowerBound(p.V, p.K, p.T, p.M);
    covering::tCoverOutcome out;
    for (auto _ : state)
        out = covering::FindCovering(p);
    const bool holds = coverproof::CheckGuarantee(out.Blocks, p.V, p.T, p.M).Holds;
    state.counters["size"] = double(out.Blocks.size());
    state.counters["bound"] = double(p.TargetSize);
    state.counters["seconds"] = out.Seconds;
    state.counters["verified"] = holds ? 1 : 0;
    if (!holds)
        state.SkipWithError("the proof failed");
}

void GridArguments(benchmark::internal::Benchmark *b)
{
    const int guarantees[][2] = {{3, 3}, {4, 4}, {5, 5}, {3, 4}, {3, 6}, {4, 6}};
    for (int v = 10; v <= 30; v += 5)
        for (int k : {5, 6})
            for (const auto &g : guarantees)
                if (g[1] <= k && g[0] < k) // "k if k" is the full wheel
                    b->Args({v, k, g[0], g[1]});
}
BENCHMARK(BM_Grid)->Apply(GridArguments)->Iterations(1)->Unit(benchmark::kSecond);

// The proof of a "4 if 6" wheel of 30 numbers, pick 6: all 593,775 six-number groups.
void BM_Proof_30_6_4if6(benchmark::State &state)
{
    covering::tCoverParams p;
    p.V = 30;
    p.K = 6;
    p.T = 4;
    p.M = 6;
    p.BudgetSeconds = 5;
    const std::vector<uint64_t> wheel = covering::FindCovering(p).Blocks;
    coverproof::tProofResult r;
    for (auto _ : state) {
        r = coverproof::CheckGuarantee(wheel, 30, 4, 6);
        benchmark::DoNotOptimize(r);
    }
    state.counters["tickets"] = double(wheel.size());
    state.counters["verified"] = r.Holds ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * r.Checked);
}
BENCHMARK(BM_Proof_30_6_4if6)->Unit(benchmark::kMillisecond);

// A "3 if 6" wheel of v numbers from "3 if 3" wheels of its two halves.
std::vector<coverproof::tWide> TwoHalves(int v)
{
    std::vector<coverproof::tWide> wheel;
    int offset = 0;
    for (int half : {v / 2, v - v / 2}) {
        covering::tCoverParams p;
        p.V = half;
        p.K = 6;
        p.T = 3;
        p.M = 3;
        p.BudgetSeconds = 600;
        p.MaxMoves = 400'000;
        p.TargetSize = coverproof::LowerBound(half, 6, 3, 3);
        for (uint64_t b : covering::FindCovering(p).Blocks)
            wheel.push_back(coverproof::tWide(b) << offset);
        offset += half;
    }
    return wheel;
}

void ProveField(benchmark::State &state, int v)
{
    const std::vector<coverproof::tWide> wheel = TwoHalves(v);
    coverproof::tProofResult r;
    for (auto _ : state) {
        r = coverproof::CheckGuarantee(wheel, v, 3, 6);
        benchmark::DoNotOptimize(r);
    }
    state.counters["tickets"] = double(wheel.size());
    state.counters["verified"] = r.Holds ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * r.Checked);
    if (!r.Holds)
        state.SkipWithError("the proof failed");
}

// All 13,983,816 six-number groups of 49 numbers.
void BM_Proof_49_6_3if6(benchmark::State &state)
{
    ProveField(state, 49);
}
BENCHMARK(BM_Proof_49_6_3if6)->Unit(benchmark::kMillisecond);

// All 300,500,200 six-number groups of 80 numbers (128-bit tickets).
void BM_Proof_80_6_3if6(benchmark::State &state)
{
    ProveField(state, 80);
}
BENCHMARK(BM_Proof_80_6_3if6)->Unit(benchmark::kMillisecond);

// The search's speed at a fixed count of moves (one thread, then two), "4 if 6" of 20 numbers.
void BM_Moves_20_6_4if6(benchmark::State &state)
{
    covering::tCoverParams p;
    p.V = 20;
    p.K = 6;
    p.T = 4;
    p.M = 6;
    p.BudgetSeconds = 600;
    p.MaxMoves = 100'000;
    p.Threads = int(state.range(0));
    covering::tCoverOutcome out;
    for (auto _ : state)
        out = covering::FindCovering(p);
    state.counters["size"] = double(out.Blocks.size());
    state.SetItemsProcessed(state.iterations() * out.Moves);
}
BENCHMARK(BM_Moves_20_6_4if6)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
