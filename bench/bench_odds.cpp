// The odds of a wheel against every drawing of a game, on every core (wall time):
//   - 1,000 tickets against Lotto 6/49 with its bonus number, the tickets drawn at random from
//     a wheel of 24 numbers, and (the slowest case) from all 49;
//   - 1,000 tickets against Powerball (5 of 69 and 1 of 26), from 30 numbers and from all 69;
//   - a full 6-of-12 wheel against Lotto 6/49, in closed form.
#include "check/odds.h"
#include "core/filteredwheel.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

tFilteredWheel Wheel(int pick, int numbers, int tickets)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = numbers;
    def.Numbers[0] = uint8_t(numbers);
    for (int i = 1; i <= numbers; ++i)
        def.Numbers[size_t(i)] = uint8_t(i);
    tFilteredWheel wheel(def);
    if (tickets > 0) {
        std::mt19937 rng{uint32_t(numbers)};
        std::uniform_int_distribution<uint32_t> rank(1, uint32_t(wheel.FullCount()));
        tCardinalArray ranks;
        while (ranks.size() < size_t(tickets)) {
            ranks.push_back(rank(rng));
            std::sort(ranks.begin(), ranks.end());
            ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        }
        wheel.SetKeptRanks(ranks);
    }
    return wheel;
}

tOddsGame Lotto649()
{
    tOddsGame g;
    g.Numbers = 49;
    g.Drawn = 6;
    g.Bonus = 1;
    return g;
}

tOddsGame Powerball()
{
    tOddsGame g;
    g.Numbers = 69;
    g.Drawn = 5;
    g.Bonus = 1;
    g.Power = true;
    g.PowerNumbers = 26;
    return g;
}

void Run(benchmark::State &state, const tFilteredWheel &wheel, const tOddsGame &game)
{
    const tPrizeSettings prizes = tWheelOdds::DefaultPrizesFor(wheel.Pick(), game);
    for (auto _ : state) {
        const tWheelOddsResult r = tWheelOdds::Compute(wheel, game, prizes);
        if (!r.Error.isEmpty())
            state.SkipWithError(qPrintable(r.Error));
        benchmark::DoNotOptimize(r.Wheel.AnyPrize);
    }
    state.counters["tickets"] = double(wheel.CombinationCount());
}

void BM_Odds649_1000Tickets(benchmark::State &state)
{
    Run(state, Wheel(6, int(state.range(0)), 1000), Lotto649());
}
BENCHMARK(BM_Odds649_1000Tickets)->ArgName("numbers")->Arg(24)->Arg(49)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OddsPowerball_1000Tickets(benchmark::State &state)
{
    Run(state, Wheel(5, int(state.range(0)), 1000), Powerball());
}
BENCHMARK(BM_OddsPowerball_1000Tickets)
    ->ArgName("numbers")
    ->Arg(30)
    ->Arg(69)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Odds649_FullWheel12(benchmark::State &state)
{
    Run(state, Wheel(6, 12, 0), Lotto649());
}
BENCHMARK(BM_Odds649_FullWheel12)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
