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
    return (statusKb("VmHWM") - before) / 1024.0;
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
    const std::int64_t rowBytes = (shape.width * shape.bits + 31) / 32 * 4;
    const std::int64_t rows = shape.height < 0 ? -shape.height : shape.height;
    const int paletteBytes = shape.bits <= 8 ? 4 << shape.bits : 0;
    const std::int64_t offset = 54 + paletteBytes;
    const std::int64_t size = offset + rowBytes * rows;
    QByteArray head(static_cast<qsizetype>(offset), '\0');
    auto put = [&head](int at, std::int64_t v, int n) {
        for (int k = 0; k < n; ++k) head[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put(0, 'B' | 'M' << 8, 2);
    put(2, size, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, shape.width, 4);
    put(22, shape.height, 4);
    put(26, 1, 2);
    put(28, shape.bits, 2);
    for (int i = 0; i < paletteBytes / 4; ++i) put(54 + 4 * i, i % 2 ? 0xFFFFFF : 0, 4);
    const std::string path = folder + "/" + shape.name + ".bmp";
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(head);
    // Pixel data: real bytes for the first and last 64 rows, a hole between.
    const QByteArray stripe(static_cast<qsizetype>(std::min<std::int64_t>(rowBytes * 64, size - offset)), char(0x55));
    file.write(stripe);
    file.resize(size);
    file.seek(size - stripe.size());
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
    const QString path = QString::fromStdString(bitmapFile(folder, shape));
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
BENCHMARK(BM_ImportBitmapFile)->DenseRange(0, std::size(kShapes) - 1)->Unit(benchmark::kMillisecond);

// The slowest valid bitmap there is: run-length data up to its limit, all
// of it runs of one pixel, which have to be read through to reach the top
// rows.
void BM_ImportRunLengthsAtTheLimit(benchmark::State& state) {
    const int width = 1000;
    const std::uint64_t rowBytes = 2 * width + 2;
    const int height = static_cast<int>(kMaxRleDataBytes / rowBytes);
    QByteArray row;
    for (int x = 0; x < width; ++x) row.append(char(1)).append(char(x % 2));
    row.append(char(0)).append(char(0));
    QByteArray bytes(54 + 8, '\0');
    auto put = [&bytes](int at, std::uint32_t v, int n) {
        for (int k = 0; k < n; ++k) bytes[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put(0, 'B' | 'M' << 8, 2);
    put(10, 62, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(30, 1, 4);  // RLE8
    put(58, 0xFFFFFF, 4);
    const std::string folder = scratchFolder();
    const QString path = QString::fromStdString(folder + "/rle.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    for (int y = 0; y < height; ++y) file.write(row);
    file.close();
    state.SetLabel(std::to_string(file.size() >> 20) + " MB");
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
BENCHMARK(BM_ImportRunLengthsAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
