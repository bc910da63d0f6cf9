// Wheel access and saved-wheels store costs.
#include "core/filteredwheel.h"
#include "core/savedwheels.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

tWheelDef Def(int pick, int n)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.RangeTop = 49;
    def.Numbers[0] = static_cast<uint8_t>(n);
    for (int j = 1; j <= n; ++j)
        def.Numbers[j] = static_cast<uint8_t>(j);
    return def;
}

// One full pass over the 13,983,816 combinations of pick 6 from 49, as the viewer, checks and
// export do; items/s is combinations per second.
void BM_GetCombinationFull649(benchmark::State &state)
{
    tFilteredWheel wheel(Def(6, 49));
    const int64_t count = wheel.CombinationCount();
    tPositions out{};
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int64_t i = 1; i <= count; ++i) {
            wheel.GetCombination(out, i);
            sum += out[5];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetCombinationFull649)->Unit(benchmark::kMillisecond);

void BM_CombinationAtFull649(benchmark::State &state)
{
    tFilteredWheel wheel(Def(6, 49));
    const int64_t count = wheel.CombinationCount();
    tPositions out{};
    int64_t i = 1;
    for (auto _ : state) {
        wheel.CombinationAt(i, out);
        benchmark::DoNotOptimize(out);
        i = i * 7919 % count + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CombinationAtFull649);

// Sequential access of a filtered wheel unranks each kept rank.
void BM_GetCombinationFiltered(benchmark::State &state)
{
    tFilteredWheel wheel(Def(6, 49));
    tCardinalArray ranks;
    for (uint32_t r = 1; r <= 13983816; r += 97)
        ranks.push_back(r);
    wheel.SetKeptRanks(ranks);
    const int64_t count = wheel.CombinationCount();
    tPositions out{};
    for (auto _ : state) {
        for (int64_t i = 1; i <= count; ++i)
            wheel.GetCombination(out, i);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetCombinationFiltered)->Unit(benchmark::kMillisecond);

// Adding 1,000 wheels to a store on the temporary folder's volume, each add journalled and synced.
void BM_StoreAdd1000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        {
            tSavedWheels store(dir.filePath(QStringLiteral("bench.sw")));
            state.ResumeTiming();
            for (int a = 0; a < 1000; ++a) {
                tFilteredWheel wheel(Def(6, 10 + a % 30));
                store.Add(wheel);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StoreAdd1000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
