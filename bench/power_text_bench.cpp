// The link work behind pressing "LCD OFF" and behind one typed letter, with
// the waits taken out: what the port writes cost on top of the 900 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "leaping_ticks.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/workbench.h"
#include "text/text_render.h"
#include "bench_support.h"

namespace {

using namespace vitrolux;
using benchsupport::CountingDevice;

struct Bench {
    Bench() {
        auto d = std::make_unique<CountingDevice>();
        device = d.get();
        bench.VicLPT.setDevice(1, std::move(d));
        Open_Port(bench, 1);
    }
    LeapingTicks ticks;
    Workbench bench{ticks};
    CountingDevice* device = nullptr;
};

void BM_PowerOnWithoutWaits(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        Lines_Off(b.bench);
        const long before = b.device->writes;
        Power_On_Module(b.bench);
        state.counters["port_writes"] = static_cast<double>(b.device->writes - before);
    }
    benchmark::DoNotOptimize(b.device->last);
}
BENCHMARK(BM_PowerOnWithoutWaits)->Unit(benchmark::kMicrosecond);

// Draw, whole-frame upload, unpack: the core of a typed letter.
void BM_TypedLetter(benchmark::State& state) {
    Bench b;
    Picture& p = b.bench.picture;
    for (auto _ : state) {
        p.Cursor_Pos = 252;
        Draw_Char(p, kNormalSize, 'A');
        Upload_Frame(b.bench.lines, p.LCD_Ram);
        Unpack_LCD_Ram(p);
    }
    benchmark::DoNotOptimize(p.Pixel_Grid.data());
}
BENCHMARK(BM_TypedLetter)->Unit(benchmark::kMicrosecond);

void BM_DrawGreeting(benchmark::State& state) {
    Picture p;
    for (auto _ : state) {
        p.Cursor_Pos = 0;
        Draw_Text(p, kNormalSize, "Pixado");
        Set_Text_Pos(p, 1, 3);
        Draw_Text(p, kDoubleSize, "GLOWBAR");
        benchmark::DoNotOptimize(p.LCD_Ram.data());
    }
}
BENCHMARK(BM_DrawGreeting);

}  // namespace
