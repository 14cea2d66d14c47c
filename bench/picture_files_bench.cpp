// Picture files and bitmap import: what a save, a load and an import cost,
// the largest bitmap that the header check lets through included.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "files/bitmap_import_qt.h"
#include "files/picture_file.h"

namespace vitrolux {
namespace {

PixelGrid pattern() {
    PixelGrid grid{};
    for (int i = 0; i < kCells; ++i) grid[i] = (i * 7) % 3 == 0;
    return grid;
}

std::string scratchFolder() {
    char name[] = "/tmp/vitrolux_bench_XXXXXX";
    return ::mkdtemp(name);
}

void BM_PictureListing(benchmark::State& state) {
    const PixelGrid grid = pattern();
    for (auto _ : state) benchmark::DoNotOptimize(pictureListing(grid));
}
BENCHMARK(BM_PictureListing);

// Both files through temporary names, flushed to the disk and renamed.
void BM_SavePictureFiles(benchmark::State& state) {
    const std::string folder = scratchFolder();
    const PixelGrid grid = pattern();
    for (auto _ : state) benchmark::DoNotOptimize(savePictureFiles(folder + "/b.ima", grid));
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_SavePictureFiles)->Unit(benchmark::kMicrosecond);

void BM_LoadPictureFile(benchmark::State& state) {
    const std::string folder = scratchFolder();
    savePictureFiles(folder + "/b.ima", pattern());
    PixelGrid grid{};
    for (auto _ : state) benchmark::DoNotOptimize(loadPictureFile(folder + "/b.ima", grid));
    std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_LoadPictureFile)->Unit(benchmark::kMicrosecond);

// A 24-bit bitmap of the given size, bottom-up, every pixel mid-grey.
QByteArray bitmap24(int width, int height) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray b(54 + qsizetype{rowBytes} * height, char(0x70));
    auto put = [&b](int at, quint32 v, int n) {
        for (int k = 0; k < n; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put(0, 'B' | 'M' << 8, 2);
    put(2, quint32(b.size()), 4);
    put(6, 0, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int i = 30; i < 54; ++i) b[i] = 0;
    return b;
}

void BM_ImportBitmap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const QByteArray bytes = bitmap24(side, side);
    for (auto _ : state) {
        const PictureImport result = importPictureBytes(bytes, PictureKind::Bitmap);
        if (!result.ok()) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(result.grid);
    }
}
BENCHMARK(BM_ImportBitmap)->Arg(84)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
