// The test drive and the number test as the windows run them, on the bundled real results:
//   - the whole test drive of a full 6-of-49 wheel over every Lotto 6/49 drawing: the engine
//     built for the wheel, the drawings taken from the history, the run, the result texts, the
//     64-bit totals, the winners list and the grid model with the rows a window shows;
//   - the same for a filtered wheel of 1,000,000 kept combinations (the engine's build of the
//     kept tickets included);
//   - the number test of 12 numbers over every Powerball drawing.
#include "support/game_fixtures.h"
#include "support/prize_fixtures.h"
#include "support/wheel_fixtures.h"
#include "check/numbertest.h"
#include "check/testdrive.h"
#include "core/filteredwheel.h"
#include "history/drawimport.h"
#include "history/historywriter.h"
#include "history/qvh.h"
#include "ui/testdriveform.h"

#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

tQvh &History(const char *game)
{
    static std::map<std::string, std::unique_ptr<tQvh>> histories;
    std::unique_ptr<tQvh> &h = histories[game];
    if (!h) {
        h = std::make_unique<tQvh>();
        if (!h->OpenData(BundledHistoryBytes(QLatin1String(game)))) {
            std::fprintf(stderr, "cannot build the %s history\n", game);
            std::exit(1);
        }
        h->SetBonusIncluded(h->BonusCount());
    }
    return *h;
}

tQvh &Lotto()
{
    return History("can649");
}

tQvh &Powerball()
{
    return History("pb5");
}

tWheelDef Def(int pick, int numbers)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = numbers;
    def.RangeTop = 49;
    def.Numbers[0] = uint8_t(numbers);
    for (int i = 1; i <= numbers; ++i)
        def.Numbers[i] = uint8_t(i);
    return def;
}

// The grid model over the results, all drawings shown, and the cells of one screen of rows.
int64_t ShowGrid(const tTestDrive &drive, const tQvh &history, const tWheelDef &def)
{
    tTestDriveModel model(drive, history, def);
    model.SetOnlyWinners(false);
    int64_t chars = 0;
    const int rows = std::min(model.rowCount(), 30);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            chars += model.index(r, c).data(Qt::DisplayRole).toString().size();
    return chars;
}

void BM_TestDrive_Full6of49_AllLotto_WholeRun(benchmark::State &state)
{
    tQvh &lotto = Lotto();
    const tWheelDef def = Def(6, 49);
    for (auto _ : state) {
        tTestDrive drive(def);
        drive.Run(lotto, Pick6Prizes(), [](int32_t) { return true; });
        benchmark::DoNotOptimize(drive.TotalRows(1));
        benchmark::DoNotOptimize(drive.TotalsLine());
        benchmark::DoNotOptimize(ShowGrid(drive, lotto, def));
    }
    state.counters["drawings"] = lotto.RangeLength();
    state.counters["tickets"] = double(Binomial(49, 6));
}
BENCHMARK(BM_TestDrive_Full6of49_AllLotto_WholeRun)->Unit(benchmark::kMillisecond);

void BM_TestDrive_Filtered1M_AllLotto_WholeRun(benchmark::State &state)
{
    tQvh &lotto = Lotto();
    const tWheelDef def = Def(6, 49);
    const tCardinalArray ranks = MillionRanks();
    for (auto _ : state) {
        tTestDrive drive(def, ranks);
        drive.Run(lotto, Pick6Prizes(), [](int32_t) { return true; });
        benchmark::DoNotOptimize(drive.TotalRows(1));
        benchmark::DoNotOptimize(ShowGrid(drive, lotto, def));
    }
    state.counters["drawings"] = lotto.RangeLength();
    state.counters["checks_per_s"] =
        benchmark::Counter(1e6 * lotto.RangeLength(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TestDrive_Filtered1M_AllLotto_WholeRun)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_NumberTest_12Numbers_AllPowerball(benchmark::State &state)
{
    tQvh &power = Powerball();
    tWheelDef def = Def(5, 12);
    for (auto _ : state) {
        tNumberTest test(def);
        test.Run(power, [](int32_t) { return true; });
        benchmark::DoNotOptimize(test.Row(2));
    }
    state.counters["drawings"] = power.RangeLength();
}
BENCHMARK(BM_NumberTest_12Numbers_AllPowerball)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
