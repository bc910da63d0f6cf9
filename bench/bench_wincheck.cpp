// The win check and the winning tickets list on the largest wheel the program makes (6 of 99
// numbers, 1,120,529,256 tickets), against the plain walk through every ticket measured on a
// smaller wheel and scaled ("walk_scaled_s": the walk's time for the largest wheel).
#include "base/davutils_numbers.h"
#include "check/matchengine.h"
#include "check/prizes.h"
#include "check/wincheckresult.h"
#include "check/winners.h"
#include "core/filteredwheel.h"
#include "support/wheel_fixtures.h"
#include "ui/listwins.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

// Thread CPU time: the machine may be shared.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

const tWinCheckNumbers kDrawn{{3, 11, 19, 27, 35, 43}, {50}, false};
const tFilteredWheel &Largest()
{
    static const tFilteredWheel wheel(SequentialWheel(6, 99, 0, 99));
    return wheel;
}

// The check as the window runs it: the engine's tally, the prize rule and the results text.
void BM_WinCheckLargestWheel(benchmark::State &state)
{
    const tMatchEngine engine(Largest());
    const tPrizeSettings prizes = DefaultPrizes(6, 1);
    for (auto _ : state) {
        const tMatchTally tally = WinCheckTally(engine, kDrawn, prizes);
        benchmark::DoNotOptimize(WinCheckResultLines(Largest().Def(), kDrawn, tally, prizes));
    }
    state.counters["tickets"] = double(Largest().CombinationCount());
}
BENCHMARK(BM_WinCheckLargestWheel)->Unit(benchmark::kMicrosecond);

// Every ticket fetched in order and compared, on a full 6-of-30 wheel (593,775 tickets).
void BM_WinCheckWalk(benchmark::State &state)
{
    tFilteredWheel wheel(SequentialWheel(6, 30, 0, 99));
    const tPrizeSettings prizes = DefaultPrizes(6, 1);
    const int64_t n = wheel.CombinationCount();
    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        tMatchTally tally;
        tPositions c{};
        for (int64_t g = 1; g <= n; ++g) {
            wheel.GetCombination(c, g);
            const int m = CountCommonBytes(c.data(), 6, kDrawn.Main.data(), 6);
            int b = CountCommonBytes(c.data(), 6, kDrawn.Bonus.data(), 1);
            if (!PrizeEnabled(prizes, m, b))
                b = 0;
            ++tally.Cell(m, b);
        }
        benchmark::DoNotOptimize(tally);
        cpu += ThreadSeconds() - start;
    }
    state.counters["tickets"] = double(n);
    state.counters["walk_scaled_s"] =
        benchmark::Counter(cpu * double(Largest().CombinationCount()) / double(n), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WinCheckWalk)->Unit(benchmark::kMillisecond);

// Opening the winners list: the exact count and the first screen (40 rows, every cell's text).
void BM_WinnersOpenFirstScreen(benchmark::State &state)
{
    const std::vector<uint8_t> winning(kDrawn.Main), bonus(kDrawn.Bonus);
    const tPrizeSettings prizes =
        state.range(0) ? PrizesFromText(QStringLiteral("0 (0,1,2,3,4,5,6) ")) : DefaultPrizes(6, 1);
    int64_t count = 0;
    for (auto _ : state) {
        tWinnerList list(Largest(), winning, bonus, prizes);
        tWinnersModel model(list, winning, bonus);
        model.SetVisibleRows(40);
        for (int r = 1; r <= 40; ++r)
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(model.CellText(r, c));
        count = list.Count();
    }
    state.counters["winners"] = double(count);
}
BENCHMARK(BM_WinnersOpenFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Jumping to the last screen of the list.
void BM_WinnersLastScreen(benchmark::State &state)
{
    const std::vector<uint8_t> winning(kDrawn.Main), bonus(kDrawn.Bonus);
    const tPrizeSettings prizes =
        state.range(0) ? PrizesFromText(QStringLiteral("0 (0,1,2,3,4,5,6) ")) : DefaultPrizes(6, 1);
    const tWinnerList list(Largest(), winning, bonus, prizes);
    tWinnersModel model(list, winning, bonus);
    model.SetVisibleRows(40);
    int64_t first = list.Count() - 40;
    for (auto _ : state) {
        model.SetFirst(first);
        for (int r = 0; r < 40; ++r)
            benchmark::DoNotOptimize(model.CellText(first + r + 1, 3));
        first = first == list.Count() - 40 ? list.Count() - 41 : list.Count() - 40; // a fresh screen each time
    }
    state.counters["winners"] = double(list.Count());
}
BENCHMARK(BM_WinnersLastScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
