// The link's own cost: frames uploaded into a device that drops every write,
// so that what is measured is the line driver, byte link and frame upload.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench_support.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/workbench.h"

namespace vitrolux {
namespace {

using benchsupport::CountingDevice;

LcdRam frameOf(int kind) {
    LcdRam ram{};
    std::mt19937 gen(1);
    for (auto& b : ram) {
        switch (kind) {
        case 0: b = 0x00; break;                                 // blank
        case 1: b = 0x55; break;                                 // SDIN toggles every bit
        default: b = static_cast<std::uint8_t>(gen()); break;    // noise
        }
    }
    return ram;
}

// Data-register writes of one frame after the same frame: what the
// benchmark's steady state costs.
long writesPerFrame(const LcdRam& ram) {
    Workbench bench;
    auto device = std::make_unique<CountingDevice>();
    CountingDevice& counter = *device;
    bench.VicLPT.setDevice(1, std::move(device));
    Open_Port(bench, 1);
    Upload_Frame(bench.lines, ram);
    counter.writes = 0;
    Upload_Frame(bench.lines, ram);
    return counter.writes;
}

void BM_UploadFrame(benchmark::State& state) {
    const LcdRam ram = frameOf(static_cast<int>(state.range(0)));
    const long writes = writesPerFrame(ram);
    Workbench bench;
    bench.VicLPT.setDevice(1, std::make_unique<CountingDevice>());
    Open_Port(bench, 1);
    for (auto _ : state) {
        Upload_Frame(bench.lines, ram);
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["writes/frame"] = static_cast<double>(writes);
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Seconds per write, shown with its SI prefix (n for nanoseconds).
    state.counters["time/write"] = benchmark::Counter(
        frames * static_cast<double>(writes),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UploadFrame)->ArgName("blank0_alternating1_noise2")->DenseRange(0, 2);

}  // namespace
}  // namespace vitrolux
