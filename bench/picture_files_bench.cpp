// Picture files and bitmap import: what a save, a load and an import cost.
// Goal for the import: any valid bitmap in under 50 ms, peak memory below
// 64 MB above the program's own.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "files/bitmap_corner.h"
#include "image/bitmap_import.h"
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

// File and 40-byte info headers, then a palette of `paletteEntries`
// alternating black and white.
QByteArray bmpHeaders(std::int64_t width, std::int64_t height, int bits, std::uint32_t compression,
                      int paletteEntries, std::int64_t dataBytes) {
    const std::int64_t offset = 54 + 4 * paletteEntries;
    QByteArray b(static_cast<qsizetype>(offset), '\0');
    auto put = [&b](int at, std::int64_t v, int n) {
        for (int k = 0; k < n; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put(0, 'B' | 'M' << 8, 2);
    put(2, offset + dataBytes, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, bits, 2);
    put(30, compression, 4);
    for (int i = 0; i < paletteEntries; ++i) put(54 + 4 * i, i % 2 ? 0xFFFFFF : 0, 4);
    return b;
}

std::int64_t rowBytes(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// A 24-bit bitmap of the given size, bottom-up, every pixel mid-grey.
QByteArray bitmap24(int width, int height) {
    const std::int64_t data = rowBytes(width, 24) * height;
    return bmpHeaders(width, height, 24, 0, 0, data) + QByteArray(static_cast<qsizetype>(data), char(0x70));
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

// --- imports from files, with their peak memory ---------------------------

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

// The resident memory that one call adds at its peak, in MB: the kernel's
// high-water mark is reset to the current size first.
template <typename F>
double peakMbAbove(F&& call) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS");
    call();
    return static_cast<double>(statusKb("VmHWM") - before) / 1024.0;
}

// Imports the file again and again, with the highest peak as a counter;
// the file's folder goes afterwards.
void importRepeatedly(benchmark::State& state, const std::string& folder, const QString& path) {
    double peak = 0;
    for (auto _ : state) {
        PictureImport result;
        peak = std::max(peak, peakMbAbove([&] { result = importPictureFile(path); }));
        if (!result.ok()) state.SkipWithError(result.errorText.toStdString().c_str());
        benchmark::DoNotOptimize(result.grid);
    }
    state.counters["peak_MB"] = peak;
    std::system(("rm -rf '" + folder + "'").c_str());
}

struct BmpShape {
    const char* name;
    std::int64_t width;
    std::int64_t height;  // negative: top-down
    int bits;
};

// The file of a bitmap of that shape, its pixel data all 0x55 (grey or
// stripes). Sparse where the file system allows, so that even the largest
// costs no disk space.
std::string bitmapFile(const std::string& folder, const BmpShape& shape) {
    const std::int64_t data = rowBytes(shape.width, shape.bits) * std::abs(shape.height);
    const QByteArray head = bmpHeaders(shape.width, shape.height, shape.bits, 0,
                                       shape.bits <= 8 ? 1 << shape.bits : 0, data);
    const std::string path = folder + "/" + shape.name + ".bmp";
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(head);
    // Real bytes for the first and last 64 rows, a hole between.
    const QByteArray stripe(static_cast<qsizetype>(std::min(rowBytes(shape.width, shape.bits) * 64, data)),
                            char(0x55));
    file.write(stripe);
    file.resize(head.size() + data);
    file.seek(head.size() + data - stripe.size());
    file.write(stripe);
    return path;
}

const BmpShape kShapes[] = {
    {"rgb24_4096x4096", 4096, 4096, 24},
    {"mono_5000x4000", 5000, 4000, 1},
    {"mono_40000x48", 40000, 48, 1},
    {"rgb32_32768x32767", 32768, 32767, 32},  // 4 GiB of pixel data, the most a BMP holds
    {"pal8_topdown_65535x65535", 65535, -65535, 8},
};

void BM_ImportBitmapFile(benchmark::State& state) {
    const BmpShape& shape = kShapes[state.range(0)];
    state.SetLabel(shape.name);
    const std::string folder = scratchFolder();
    importRepeatedly(state, folder, QString::fromStdString(bitmapFile(folder, shape)));
}
BENCHMARK(BM_ImportBitmapFile)->DenseRange(0, std::size(kShapes) - 1)->Unit(benchmark::kMillisecond);

// The slowest valid bitmap there is: run-length data up to its limit, all
// of it runs of one pixel, which have to be read through to reach the top
// rows.
void BM_ImportRunLengthsAtTheLimit(benchmark::State& state) {
    const int width = 1000;
    QByteArray row;
    for (int x = 0; x < width; ++x) row.append(char(1)).append(char(x % 2));
    row.append(char(0)).append(char(0));  // end of line
    const int height = static_cast<int>(kMaxRleDataBytes / std::uint64_t(row.size()));
    const std::string folder = scratchFolder();
    const QString path = QString::fromStdString(folder + "/rle.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bmpHeaders(width, height, 8, 1 /* RLE8 */, 2, std::int64_t{row.size()} * height));
    for (int y = 0; y < height; ++y) file.write(row);
    file.close();
    state.SetLabel(std::to_string(file.size() >> 20) + " MB");
    importRepeatedly(state, folder, path);
}
BENCHMARK(BM_ImportRunLengthsAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
