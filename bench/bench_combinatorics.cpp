// Stepping and unranking speed of the combination arithmetic, against plain baselines measured
// in the same run: six nested loops (the floor for stepping) and std::prev_permutation over a
// selection mask (the textbook way to walk combinations).
#include "core/combinatorics.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int kN = 49;
constexpr int kK = 6;

void BM_NextCombination_Full6of49(benchmark::State &state)
{
    const int64_t total = Binomial(kN, kK);
    for (auto _ : state) {
        tPositions p{1, 2, 3, 4, 5, 6};
        uint64_t checksum = 0;
        for (int64_t i = 1; i < total; ++i) {
            NextCombination(p, kN, kK);
            checksum += p[5];
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_NextCombination_Full6of49)->Unit(benchmark::kMillisecond);

void BM_Baseline_NestedLoops6of49(benchmark::State &state)
{
    for (auto _ : state) {
        uint64_t checksum = 0;
        int64_t count = 0;
        for (int a = 1; a <= kN - 5; ++a)
            for (int b = a + 1; b <= kN - 4; ++b)
                for (int c = b + 1; c <= kN - 3; ++c)
                    for (int d = c + 1; d <= kN - 2; ++d)
                        for (int e = d + 1; e <= kN - 1; ++e)
                            for (int f = e + 1; f <= kN; ++f) {
                                checksum += f;
                                ++count;
                            }
        benchmark::DoNotOptimize(checksum);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * Binomial(kN, kK));
}
BENCHMARK(BM_Baseline_NestedLoops6of49)->Unit(benchmark::kMillisecond);

void BM_Baseline_PermutationMask6of49(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<bool> mask(kN, false);
        std::fill(mask.begin(), mask.begin() + kK, true);
        uint64_t steps = 0;
        do {
            ++steps;
        } while (std::prev_permutation(mask.begin(), mask.end()));
        benchmark::DoNotOptimize(steps);
    }
    state.SetItemsProcessed(state.iterations() * Binomial(kN, kK));
}
BENCHMARK(BM_Baseline_PermutationMask6of49)->Unit(benchmark::kMillisecond);

void BM_UnrankCombination_MillionRandomRanks(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int64_t> dist(1, Binomial(n, k));
    std::vector<int64_t> ranks(1000000);
    for (auto &r : ranks)
        r = dist(rng);
    for (auto _ : state) {
        tPositions p;
        uint64_t checksum = 0;
        for (int64_t r : ranks) {
            UnrankCombination(n, k, r, p);
            checksum += p[k - 1];
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ranks.size()));
}
BENCHMARK(BM_UnrankCombination_MillionRandomRanks)->Args({49, 6})->Args({99, 10})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
