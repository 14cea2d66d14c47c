// One scroll tick and its parts: the step, the pack and upload of the frame
// through the line driver, and the repaint of the grid. At the fastest
// setting a tick is due every 40 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "window/form1.h"
#include "bench_support.h"
#include "lcdlink/power_sequence.h"
#include "pcd8544/virtual_module.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/port_device.h"
#include "lcdlink/workbench.h"
#include "scroll/scroll_step.h"

namespace vitrolux {
namespace {

// A workbench with LPT1 open on the virtual module, a picture with some
// structure, and the main window over it.
struct ScrollRig {
    ScrollRig() {
        benchsupport::ensureApplication();
        auto owned = std::make_unique<VirtualModule>();
        device = owned.get();
        bench.VicLPT.setDevice(1, std::move(owned));
        Open_Port(bench, 1);
        Power_On_Module(bench);  // so that the module decodes what follows
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                bench.picture.Pixel_Grid[cellIndex(x, y)] = (x * 7 + y * 3) % 5 == 0;
        form = std::make_unique<TForm1>(bench);
    }
    benchsupport::LeapingTicks ticks;
    Workbench bench{ticks};
    VirtualModule* device = nullptr;
    std::unique_ptr<TForm1> form;
};

void BM_ScrollTick(benchmark::State& state) {
    ScrollRig rig;
    const std::uint64_t before = rig.device->bytesReceived();
    for (auto _ : state) rig.form->Timer1Timer();
    state.counters["bytes_per_tick"] = benchmark::Counter(
        double(rig.device->bytesReceived() - before) / double(state.iterations()));
}
BENCHMARK(BM_ScrollTick)->Unit(benchmark::kMicrosecond);

// The same with the window on screen: the repaint is also blitted to the
// window's backing store before the next tick.
void BM_ScrollTickShown(benchmark::State& state) {
    ScrollRig rig;
    rig.form->show();
    QApplication::processEvents();
    for (auto _ : state) {
        rig.form->Timer1Timer();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollTickShown)->Unit(benchmark::kMicrosecond);

void BM_ScrollStep(benchmark::State& state) {
    PixelGrid grid{};
    grid[cellIndex(3, 4)] = 1;
    const std::uint8_t dir = static_cast<std::uint8_t>(state.range(0));
    for (auto _ : state) {
        Scroll_Step(grid, dir);
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_ScrollStep)->DenseRange(kScrollRight, kScrollDown)->Unit(benchmark::kMicrosecond);

void BM_SendPicture(benchmark::State& state) {
    ScrollRig rig;
    for (auto _ : state) Send_Picture(rig.bench);
}
BENCHMARK(BM_SendPicture)->Unit(benchmark::kMicrosecond);

void BM_PaintCells(benchmark::State& state) {
    ScrollRig rig;
    for (auto _ : state) rig.form->Paint_Cells();
}
BENCHMARK(BM_PaintCells)->Unit(benchmark::kMicrosecond);

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;  // 4 KiB pages
}

// A minute of scrolling at 25 steps a second, on screen: 1500 ticks. Reports
// how much the resident set grew over the minute, after a first minute has
// warmed up the allocator and the caches.
void BM_ScrollMinuteAtSpeed25(benchmark::State& state) {
    ScrollRig rig;
    rig.form->show();
    for (int i = 0; i < 1500; ++i) rig.form->Timer1Timer();
    QApplication::processEvents();
    const long before = residentKiB();
    for (auto _ : state) {
        for (int i = 0; i < 1500; ++i) {
            rig.form->Timer1Timer();
            QApplication::processEvents();
        }
    }
    state.counters["rss_growth_KiB"] = benchmark::Counter(double(residentKiB() - before));
    state.counters["rss_KiB"] = benchmark::Counter(double(residentKiB()));
}
BENCHMARK(BM_ScrollMinuteAtSpeed25)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vitrolux
