// Line changes a second through the C interface, side by side with the
// floor that any per-change interface pays: a call into another object
// file that only keeps the time and levels. One frame as a firmware
// bit-bangs it at 4 MHz, played
//   - one change per vx_sim_lines call (BM_SimLines),
//   - all of a frame's changes in one vx_sim_lines_many call (BM_SimLinesMany),
//   - into the plain store, one call per change (BM_PlainStore) and
//     through a loop over the arrays (BM_PlainStoreMany),
// and with the VCD recording on. Goals: one by one within 8 times the
// plain store's time per change, many at once within 3 times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "plain_store.h"
#include "vitrolux/sim.h"

namespace {

struct Frame {
    std::vector<std::uint64_t> ns;  // from the frame's start
    std::vector<std::uint8_t> levels;
    std::uint64_t span = 0;
};

// Set X 0, Set Y 0, then 504 data bytes, each bit as data-with-clock-low
// then clock high, 125 ns apart.
Frame frameChanges() {
    Frame f;
    const unsigned on = VX_VDD | VX_RES;
    auto put = [&](unsigned lines) {
        f.ns.push_back(f.span);
        f.levels.push_back(static_cast<std::uint8_t>(lines));
        f.span += 125;
    };
    auto send = [&](std::uint8_t byte, bool dc) {
        const unsigned base = on | (dc ? unsigned{VX_DC} : 0u);
        for (int bit = 7; bit >= 0; --bit) {
            const unsigned sdin = (byte >> bit) & 1 ? unsigned{VX_SDIN} : 0u;
            put(base | sdin);
            put(base | sdin | VX_SCLK);
        }
    };
    send(0x80, false);
    send(0x40, false);
    for (int i = 0; i < 504; ++i) send(static_cast<std::uint8_t>(i * 37), true);
    put(on | VX_DC);
    put(on | VX_DC | VX_SCE);
    return f;
}

// Supply, reset, then the six commands that switch a module on; returns
// when the bus is free.
std::uint64_t switchOn(vx_sim* sim) {
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE);
    vx_sim_lines(sim, 1000, VX_VDD | VX_SCE | VX_RES);
    static const std::uint8_t init[] = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C};
    return vx_sim_bytes(sim, 2000, 0, init, sizeof init, 4000000);
}

// The frame's times from `base` on, as a caller fills its array.
void timesFrom(const Frame& frame, std::uint64_t base, std::vector<std::uint64_t>& times) {
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = base + frame.ns[i];
}

void rates(benchmark::State& state, std::size_t perFrame) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * perFrame));
    state.counters["ns/change"] = benchmark::Counter(static_cast<double>(state.iterations() * perFrame),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                     benchmark::Counter::kIs1000);
}

void BM_PlainStore(benchmark::State& state) {
    const Frame frame = frameChanges();
    PlainStore store;
    std::uint64_t base = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < frame.ns.size(); ++i) plainStore(&store, base + frame.ns[i], frame.levels[i]);
        base += frame.span;
    }
    benchmark::DoNotOptimize(store);
    rates(state, frame.ns.size());
}
BENCHMARK(BM_PlainStore);

void BM_PlainStoreMany(benchmark::State& state) {
    const Frame frame = frameChanges();
    std::vector<std::uint64_t> times(frame.ns.size());
    PlainStore store;
    std::uint64_t base = 0;
    for (auto _ : state) {
        timesFrom(frame, base, times);
        plainStoreMany(&store, times.data(), frame.levels.data(), times.size());
        base += frame.span;
    }
    benchmark::DoNotOptimize(store);
    rates(state, frame.ns.size());
}
BENCHMARK(BM_PlainStoreMany);

void BM_SimLines(benchmark::State& state) {
    const Frame frame = frameChanges();
    vx_sim* sim = vx_sim_new();
    std::uint64_t base = switchOn(sim);
    for (auto _ : state) {
        for (std::size_t i = 0; i < frame.ns.size(); ++i) vx_sim_lines(sim, base + frame.ns[i], frame.levels[i]);
        base += frame.span;
    }
    rates(state, frame.ns.size());
    vx_counts counts;
    vx_sim_counts(sim, &counts);
    state.counters["findings"] = static_cast<double>(vx_sim_findings(sim, nullptr, 0));
    state.counters["data_bytes"] = static_cast<double>(counts.data);
    vx_sim_free(sim);
}
BENCHMARK(BM_SimLines);

// The same frame's times are made in the loop, as a caller that fills its
// arrays would.
void BM_SimLinesMany(benchmark::State& state) {
    const Frame frame = frameChanges();
    std::vector<std::uint64_t> times(frame.ns.size());
    vx_sim* sim = vx_sim_new();
    std::uint64_t base = switchOn(sim);
    for (auto _ : state) {
        timesFrom(frame, base, times);
        vx_sim_lines_many(sim, times.data(), frame.levels.data(), times.size());
        base += frame.span;
    }
    rates(state, frame.ns.size());
    state.counters["findings"] = static_cast<double>(vx_sim_findings(sim, nullptr, 0));
    vx_sim_free(sim);
}
BENCHMARK(BM_SimLinesMany);

// One by one with the VCD recording on.
void BM_SimLinesRecording(benchmark::State& state) {
    const Frame frame = frameChanges();
    vx_sim* sim = vx_sim_new();
    vx_sim_record(sim, 1);
    std::uint64_t base = switchOn(sim);
    std::size_t kept = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < frame.ns.size(); ++i) vx_sim_lines(sim, base + frame.ns[i], frame.levels[i]);
        base += frame.span;
        // Bounded memory: start the recording afresh now and then.
        kept += frame.ns.size();
        if (kept > 5000000) {
            vx_sim_record(sim, 1);
            kept = 0;
        }
    }
    rates(state, frame.ns.size());
    vx_sim_free(sim);
}
BENCHMARK(BM_SimLinesRecording);

}  // namespace
