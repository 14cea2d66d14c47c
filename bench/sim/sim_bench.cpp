// Line changes a second through vx_sim_lines, the call a bit-banging
// firmware test makes for every pin it moves. Goal: at least 50 million.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "vitrolux/sim.h"

namespace {

struct Change {
    std::uint64_t ns;
    unsigned lines;
};

// One whole frame as a firmware bit-bangs it at 4 MHz: Set X 0, Set Y 0,
// then 504 data bytes, each bit as data-with-clock-low then clock high.
std::vector<Change> frameChanges(std::uint64_t& span) {
    std::vector<Change> out;
    const unsigned on = VX_VDD | VX_RES;
    std::uint64_t t = 0;
    auto put = [&](unsigned lines) {
        out.push_back({t, lines});
        t += 125;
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
    span = t;
    return out;
}

void BM_SimLines(benchmark::State& state) {
    std::uint64_t span = 0;
    const std::vector<Change> frame = frameChanges(span);
    vx_sim* sim = vx_sim_new();
    // Supply, reset, then the six commands that switch a module on.
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE);
    vx_sim_lines(sim, 1000, VX_VDD | VX_SCE | VX_RES);
    static const std::uint8_t init[] = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C};
    std::uint64_t base = vx_sim_bytes(sim, 2000, 0, init, sizeof init, 4000000);
    std::uint64_t changes = 0;
    for (auto _ : state) {
        for (const Change& c : frame) vx_sim_lines(sim, base + c.ns, c.lines);
        base += span;
        changes += frame.size();
    }
    state.counters["changes/s"] = benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kIsRate);
    vx_counts counts;
    vx_sim_counts(sim, &counts);
    state.counters["data_bytes"] = static_cast<double>(counts.data);
    vx_sim_free(sim);
}
BENCHMARK(BM_SimLines)->Unit(benchmark::kMicrosecond);

// The same with the VCD recording on.
void BM_SimLinesRecording(benchmark::State& state) {
    std::uint64_t span = 0;
    const std::vector<Change> frame = frameChanges(span);
    vx_sim* sim = vx_sim_new();
    vx_sim_record(sim, 1);
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE);
    vx_sim_lines(sim, 1000, VX_VDD | VX_SCE | VX_RES);
    std::uint64_t base = 2000;
    std::uint64_t changes = 0;
    for (auto _ : state) {
        for (const Change& c : frame) vx_sim_lines(sim, base + c.ns, c.lines);
        base += span;
        changes += frame.size();
        // Bounded memory: start the recording afresh now and then.
        if (changes > 5000000) {
            vx_sim_record(sim, 1);
            changes = 0;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
    vx_sim_free(sim);
}
BENCHMARK(BM_SimLinesRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
