// The commands without a window: a large picture converted, the whole
// program's run for a small one, and one picture sent to the virtual
// module with the power-on's waits on a fake clock.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>

#include "main/command_table.h"
#include "cli/command_line.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "lcdlink/send_sequence.h"
#include "pcd8544/virtual_module.h"

extern char** environ;

namespace vitrolux {
namespace {

std::string benchFile(const char* name) { return QDir::temp().filePath(name).toStdString(); }

// A photograph-like 1024 x 768 PNG: gradients and shapes, no flat areas.
const std::string& largePng() {
    static const std::string path = [] {
        QImage image(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x / 4, y / 3, (x * y) % 256));
        QPainter p(&image);
        p.setBrush(Qt::black);
        p.drawEllipse(200, 150, 400, 400);
        p.end();
        const std::string file = benchFile("vitrolux_bench_large.png");
        image.save(QString::fromStdString(file));
        return file;
    }();
    return path;
}

// Read, scale to fit, Floyd-Steinberg, C array text: all but the file write.
void BM_ConvertLargePngFloydToCArray(benchmark::State& state) {
    PictureInputOptions options;
    options.place.placement = Placement::Fit;
    options.tone.dither = Dither::Floyd;
    OutputOptions out;
    out.kind = FileKind::CArray;
    out.name = "picture";
    for (auto _ : state) {
        const PictureSource source = readPictureFile(largePng(), options, false);
        benchmark::DoNotOptimize(outputBytes(source.frames.front().grid, out));
    }
}
BENCHMARK(BM_ConvertLargePngFloydToCArray)->Unit(benchmark::kMillisecond);

// The same through the command, with the output written whole (temporary
// file, flush to disk, rename).
void BM_ConvertCommandLargePngFloyd(benchmark::State& state) {
    const CommandLine cl = parseProgramCommandLine({"convert", largePng(), benchFile("vitrolux_bench_large.h"),
                                             "--fit", "--dither", "floyd"});
    for (auto _ : state) benchmark::DoNotOptimize(findProgramCommand("convert")->run(cl));
}
BENCHMARK(BM_ConvertCommandLargePngFloyd)->Unit(benchmark::kMillisecond);

// `vitrolux convert small.bmp small.h` from process start to exit.
void BM_ProcessBmpToHeader(benchmark::State& state) {
    const std::string bmp = benchFile("vitrolux_bench_small.bmp");
    const std::string header = benchFile("vitrolux_bench_small.h");
    QImage image(84, 48, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 84; ++x) image.setPixel(x, y, (x ^ y) & 1);
    image.save(QString::fromStdString(bmp));
    char program[] = VITROLUX_PROGRAM;
    char command[] = "convert";
    std::vector<char> in(bmp.begin(), bmp.end()), out(header.begin(), header.end());
    in.push_back('\0');
    out.push_back('\0');
    char* argv[] = {program, command, in.data(), out.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}
BENCHMARK(BM_ProcessBmpToHeader)->Unit(benchmark::kMillisecond)->UseRealTime();

// A clock that moves one millisecond a reading: the waits cost their
// readings only, and their length is counted.
class CountedTicks : public TickSource {
public:
    std::uint32_t tickMs() override { return ++now; }
    std::uint32_t now = 0;
};

// Power-on and one frame into the virtual module; the 900 ms of waits pass
// on the fake clock and are reported as fake_wait_ms.
void BM_SendOnePictureToVirtualModule(benchmark::State& state) {
    PixelGrid grid{};
    for (int i = 0; i < kCells; i += 3) grid[i] = 1;
    std::uint32_t waited = 0;
    for (auto _ : state) {
        CountedTicks ticks;
        Workbench bench(ticks);
        bench.VicLPT.setDevice(1, std::make_unique<VirtualModule>());
        Open_Port(bench, 1);
        switchOnForPictures(bench, SendPlan{});
        showPicture(bench, grid);
        waited = ticks.now;
        benchmark::DoNotOptimize(static_cast<VirtualModule*>(bench.VicLPT.device(1))->ram());
    }
    state.counters["fake_wait_ms"] = waited;
}
BENCHMARK(BM_SendOnePictureToVirtualModule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
