// Repainting the enlarged grid: Paint_Cells runs on every scroll tick (up to
// 25 a second) and every typed letter; PaintBox1Paint on every full repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace {

// Widgets need an application object; the first benchmark that asks makes
// one on the offscreen platform.
void ensureApplication() {
    if (QApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "vitrolux_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

vitrolux::Picture checkerboard() {
    vitrolux::Picture picture;
    for (int x = 0; x < vitrolux::kColumns; ++x)
        for (int y = 0; y < vitrolux::kRows; ++y)
            picture.Pixel_Grid[vitrolux::cellIndex(x, y)] = (x + y) % 2;
    picture.Cursor_Pos = 250;
    return picture;
}

void BM_Paint_Cells(benchmark::State& state) {
    ensureApplication();
    vitrolux::PaintBox box;
    const vitrolux::Picture picture = checkerboard();
    for (auto _ : state) {
        vitrolux::Paint_Cells(box, picture);
        benchmark::DoNotOptimize(box.canvas().constBits());
    }
    state.SetItemsProcessed(state.iterations() * vitrolux::kCells);
}
BENCHMARK(BM_Paint_Cells);

void BM_PaintBox1Paint(benchmark::State& state) {
    ensureApplication();
    vitrolux::PaintBox box;
    const vitrolux::Picture picture = checkerboard();
    for (auto _ : state) {
        vitrolux::PaintBox1Paint(box, picture);
        benchmark::DoNotOptimize(box.canvas().constBits());
    }
}
BENCHMARK(BM_PaintBox1Paint);

}  // namespace
