// How fast the virtual module decodes the link, and what a trace adds.
// Goal: a whole frame (about 9,300 port writes) in under 100 us, so that
// the virtual module never slows the link down.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <unistd.h>

#include "bench_support.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "recording_device.h"
#include "lcdlink/vcd_trace.h"
#include "pcd8544/virtual_module.h"
#include "lcdlink/workbench.h"

namespace vitrolux {
namespace {

// The program's supply, reset and initialisation, without real waits.
void powerOn(Workbench& bench) {
    Supply_And_Reset(bench);
    Init_Controller(bench.lines);
}

LcdRam randomFrame() {
    std::mt19937 gen(11);
    LcdRam ram;
    for (auto& b : ram) b = static_cast<std::uint8_t>(gen());
    return ram;
}

// The data-register writes of the power-on commands and of one frame.
struct Recorded {
    std::vector<std::uint8_t> powerOn, frame;
};

Recorded record() {
    benchsupport::LeapingTicks ticks;
    Workbench bench{ticks};
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice* rec = device.get();
    bench.VicLPT.setDevice(1, std::move(device));
    Open_Port(bench, 1);
    powerOn(bench);
    Recorded r;
    r.powerOn = rec->dataWrites();
    rec->writes.clear();
    Upload_Frame(bench.lines, randomFrame());
    r.frame = rec->dataWrites();
    return r;
}

void addFrameCounters(benchmark::State& state, std::size_t writes) {
    state.counters["writes_per_frame"] = static_cast<double>(writes);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(writes));
}

// The decoder alone: a recorded frame's writes fed straight to the module;
// with the argument 1 the module also keeps its controller log, which must
// add under 5 % (the log is read at the screen's rate, as the window does).
void BM_VirtualModuleDecodesFrame(benchmark::State& state) {
    const Recorded rec = record();
    VirtualModule module;
    if (state.range(0) != 0) module.enableLog();
    for (auto v : rec.powerOn) module.writeData(v);
    for (auto _ : state) {
        for (auto v : rec.frame) module.writeData(v);
        module.flushLog();
        benchmark::DoNotOptimize(module.ram().data());
    }
    if (module.ram() != randomFrame()) state.SkipWithError("frame not decoded");
    if (module.log() != nullptr &&
        (module.log()->entries().empty() ||
         module.log()->entries().back().kind != ControllerEventKind::Frame))
        state.SkipWithError("frame not logged");
    addFrameCounters(state, rec.frame.size());
}
BENCHMARK(BM_VirtualModuleDecodesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole link: Upload_Frame through the line driver and the port layer
// into the module, as the program runs it.
void BM_UploadFrameIntoVirtualModule(benchmark::State& state) {
    benchsupport::LeapingTicks ticks;
    Workbench bench{ticks};
    auto device = std::make_unique<VirtualModule>();
    VirtualModule* module = device.get();
    bench.VicLPT.setDevice(1, std::move(device));
    Open_Port(bench, 1);
    powerOn(bench);
    const LcdRam frame = randomFrame();
    const std::uint64_t changesBefore = module->changeCount();
    for (auto _ : state) Upload_Frame(bench.lines, frame);
    if (module->ram() != frame) state.SkipWithError("frame not decoded");
    const auto writes = (module->changeCount() - changesBefore) / state.iterations();
    addFrameCounters(state, static_cast<std::size_t>(writes));
}
BENCHMARK(BM_UploadFrameIntoVirtualModule)->Unit(benchmark::kMicrosecond);

// The same with --trace on: what the Value Change Dump costs per frame.
void BM_UploadFrameTraced(benchmark::State& state) {
    SteadyMicrosecondClock clock;
    char name[] = "/tmp/vitrolux-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    const std::string path = name;
    VcdTrace trace(path, clock);
    benchsupport::LeapingTicks ticks;
    Workbench bench{ticks};
    bench.VicLPT.setDevice(1, std::make_unique<VirtualModule>());
    bench.VicLPT.setDataObserver(&trace);
    Open_Port(bench, 1);
    powerOn(bench);
    const LcdRam frame = randomFrame();
    const std::uint64_t before = trace.writesTraced();
    for (auto _ : state) Upload_Frame(bench.lines, frame);
    const auto writes = (trace.writesTraced() - before) / state.iterations();
    bench.VicLPT.setDataObserver(nullptr);
    trace.close();
    std::remove(path.c_str());
    addFrameCounters(state, static_cast<std::size_t>(writes));
}
BENCHMARK(BM_UploadFrameTraced)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vitrolux
