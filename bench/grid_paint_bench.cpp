// A full repaint of the enlarged grid, frame and lines included
// (PaintBox1Paint); the cells alone are measured with the scroll tick.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace {

vitrolux::Picture checkerboard() {
    vitrolux::Picture picture;
    for (int x = 0; x < vitrolux::kColumns; ++x)
        for (int y = 0; y < vitrolux::kRows; ++y)
            picture.Pixel_Grid[vitrolux::cellIndex(x, y)] = (x + y) % 2;
    picture.Cursor_Pos = 250;
    return picture;
}

void BM_PaintBox1Paint(benchmark::State& state) {
    vitrolux::benchsupport::ensureApplication();
    vitrolux::PaintBox box;
    const vitrolux::Picture picture = checkerboard();
    for (auto _ : state) {
        vitrolux::PaintBox1Paint(box, picture);
        benchmark::DoNotOptimize(box.canvas().constBits());
    }
}
BENCHMARK(BM_PaintBox1Paint);

}  // namespace
