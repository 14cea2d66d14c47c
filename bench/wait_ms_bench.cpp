// Wait_Ms on the system's tick counter, timed against the steady clock: the
// counters give the shortest and longest real length of a wait of `ms`, so
// a wait that ends early shows as a minimum below `ms`. Each wait starts at
// another point of the millisecond.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "lcdlink/tick_source.h"

namespace vitrolux {
namespace {

void BM_WaitMsRealLength(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto ms = static_cast<std::uint32_t>(state.range(0));
    double shortest = 1e300, longest = 0;
    int phase = 0;
    for (auto _ : state) {
        // Start at a different point of the millisecond each time.
        state.PauseTiming();
        phase = (phase + 37) % 100;
        const auto until = Clock::now() + std::chrono::microseconds(phase * 10);
        while (Clock::now() < until) {
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        Wait_Ms(systemTicks(), ms);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        shortest = std::min(shortest, took);
        longest = std::max(longest, took);
    }
    state.counters["shortest_ms"] = shortest;
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_WaitMsRealLength)->Arg(1)->Arg(5)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
