// Match counting speed on the real Lotto 6/49 results, against the plain walk measured in the
// same run: every ticket fetched in order with GetCombination and compared with CountCommonBytes.
//
// Rates and ratios use thread CPU time. The counter "vs_walk" is how many times faster the engine is than the walk for
// the same work; "walk_scaled_s" is the walk's time for the full test drive, scaled from a smaller wheel (the walk
// itself would take minutes).
#include "support/game_fixtures.h"
#include "support/wheel_fixtures.h"
#include "base/davutils_numbers.h"
#include "check/matchengine.h"
#include "check/matchhistory.h"
#include "core/filteredwheel.h"
#include "history/drawimport.h"
#include "history/historywriter.h"
#include "history/qvh.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Thread CPU time, like Google Benchmark's own rates: the machine may be shared, and the walk
// and the engine are compared on the same footing.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

double Seconds(Clock::time_point from)
{
    return Clock::now() - from;
}

// The bundled Lotto 6/49 history, main numbers and the bonus number of every drawing.
const tMatchDrawings &LottoDrawings()
{
    static tQvh history;
    static const tMatchDrawings draws = [] {
        if (!history.OpenData(BundledHistoryBytes(QStringLiteral("can649")))) {
            std::fprintf(stderr, "cannot build the Lotto 6/49 history\n");
            std::exit(1);
        }
        return tMatchDrawings::FromRange(history);
    }();
    return draws;
}

tWheelDef Def(int pick, int numbers)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = numbers;
    def.Numbers[0] = uint8_t(numbers);
    for (int i = 1; i <= numbers; ++i)
        def.Numbers[i] = uint8_t(i);
    return def;
}

// The plain walk over one drawing; returns a checksum so that nothing is optimised away.
int64_t WalkOnce(tFilteredWheel &wheel, const tDrawnNumbers &d)
{
    const int64_t n = wheel.CombinationCount();
    tPositions numbers{};
    int64_t sum = 0;
    for (int64_t i = 1; i <= n; ++i) {
        wheel.GetCombination(numbers, i);
        const int m = CountCommonBytes(numbers.data(), wheel.Pick(), d.Main.data(), int32_t(d.Main.size()));
        const int b = CountCommonBytes(numbers.data(), wheel.Pick(), d.Bonus.data(), int32_t(d.Bonus.size()));
        sum += m * 11 + b;
    }
    return sum;
}

// Ticket checks per second of the walk over `drawings` drawings of a wheel.
double WalkRate(tFilteredWheel &wheel, int drawings)
{
    const auto &draws = LottoDrawings();
    const auto start = Clock::now();
    int64_t sum = 0;
    for (int i = 0; i < drawings; ++i)
        sum += WalkOnce(wheel, draws[size_t(i)]);
    benchmark::DoNotOptimize(sum);
    return double(wheel.CombinationCount()) * drawings / Seconds(start);
}

// ---------------------------------------------------------------------------------------------
// One drawing against a full 6-of-49 wheel (13,983,816 tickets)

double FullWalkSecondsPerDrawing()
{
    static const double s = [] {
        tFilteredWheel wheel(Def(6, 49));
        const auto start = Clock::now();
        benchmark::DoNotOptimize(WalkOnce(wheel, LottoDrawings()[0]));
        return Seconds(start);
    }();
    return s;
}

void BM_OneDrawing_Full6of49_Engine(benchmark::State &state)
{
    const tMatchEngine engine(Def(6, 49));
    const auto &draws = LottoDrawings();
    const double walk = FullWalkSecondsPerDrawing();
    size_t i = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        tMatchTally t = engine.Count(draws[i++ % draws.Size()]);
        benchmark::DoNotOptimize(t);
    }
    const double per = Seconds(start) / double(state.iterations());
    state.counters["vs_walk"] = walk / per;
    state.SetItemsProcessed(state.iterations() * engine.TicketCount());
}
BENCHMARK(BM_OneDrawing_Full6of49_Engine);

void BM_OneDrawing_Full6of49_Walk(benchmark::State &state)
{
    tFilteredWheel wheel(Def(6, 49));
    const auto &draws = LottoDrawings();
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkOnce(wheel, draws[0]));
    state.SetItemsProcessed(state.iterations() * wheel.CombinationCount());
}
BENCHMARK(BM_OneDrawing_Full6of49_Walk)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---------------------------------------------------------------------------------------------
// Test drive: a full 6-of-49 wheel over every Lotto 6/49 drawing (about 50 billion ticket checks)

void BM_TestDrive_Full6of49_AllLottoDrawings(benchmark::State &state)
{
    const tMatchEngine engine(Def(6, 49));
    const auto &draws = LottoDrawings();
    // The walk, timed on a 6-of-20 wheel (38,760 tickets) over 100 drawings, scaled to the same work.
    tFilteredWheel small(Def(6, 20));
    const double walkRate = WalkRate(small, 100);
    const double checks = double(engine.TicketCount()) * double(draws.Size());
    const auto start = Clock::now();
    for (auto _ : state) {
        tRangeTallies r = engine.CountRange(draws.Views(), [](int32_t) { return true; });
        benchmark::DoNotOptimize(r);
    }
    const double per = Seconds(start) / double(state.iterations());
    state.counters["drawings"] = double(draws.Size());
    state.counters["walk_scaled_s"] = checks / walkRate;
    state.counters["vs_walk"] = checks / walkRate / per;
    state.SetItemsProcessed(int64_t(double(state.iterations()) * checks));
}
BENCHMARK(BM_TestDrive_Full6of49_AllLottoDrawings)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// A filtered 6-of-49 wheel of 1,000,000 kept combinations over 1,000 drawings (a billion checks)

// Argument 1: the vector walk where the processor has it; 0: the portable walk.
void BM_Filtered1M_1000Drawings_Engine(benchmark::State &state)
{
    const bool vector = tMatchEngine::AllowVectorWalk(state.range(0) != 0);
    state.SetLabel(vector ? "vector walk" : "portable walk");
    const tCardinalArray ranks = MillionRanks();
    const tMatchEngine engine(Def(6, 49), ranks);
    const auto all = LottoDrawings().Views();
    const auto draws = all.first(1000);
    // The walk unranks every kept combination for every drawing; timed over 5 drawings.
    tFilteredWheel wheel(Def(6, 49));
    wheel.SetKeptRanks(ranks);
    const double walkRate = WalkRate(wheel, 5);
    const double checks = double(ranks.size()) * double(draws.size());
    const auto start = Clock::now();
    for (auto _ : state) {
        tRangeTallies r = engine.CountRange(draws, [](int32_t) { return true; });
        benchmark::DoNotOptimize(r);
    }
    const double per = Seconds(start) / double(state.iterations());
    state.counters["checks_per_s"] = checks / per;
    state.counters["walk_checks_per_s"] = walkRate;
    state.counters["vs_walk"] = checks / walkRate / per;
    state.SetItemsProcessed(int64_t(double(state.iterations()) * checks));
    tMatchEngine::AllowVectorWalk(true);
}
BENCHMARK(BM_Filtered1M_1000Drawings_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Building the engine for that wheel: one mask per kept combination, once per run.
void BM_Filtered1M_BuildMasks(benchmark::State &state)
{
    const tCardinalArray ranks = MillionRanks();
    for (auto _ : state) {
        tMatchEngine engine(Def(6, 49), ranks);
        benchmark::DoNotOptimize(engine);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ranks.size()));
}
BENCHMARK(BM_Filtered1M_BuildMasks)->Unit(benchmark::kMillisecond);

// Winners of one drawing on the full 6-of-49 wheel (the walk the winners list needs).
void BM_Winners_Full6of49(benchmark::State &state)
{
    const tMatchEngine engine(Def(6, 49));
    tPrizeCategories prizes;
    for (int m = 3; m <= 6; ++m)
        prizes.Enable(m, 0);
    const auto &draws = LottoDrawings();
    for (auto _ : state) {
        auto w = engine.Winners(draws[0], prizes);
        benchmark::DoNotOptimize(w);
    }
    state.SetItemsProcessed(state.iterations() * engine.TicketCount());
}
BENCHMARK(BM_Winners_Full6of49)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
