// Replay throughput: a capture of the fastest scroll, read, decoded through
// the line decoder and controller, checked and cut into frames; bytes of
// VCD per second. Goal: a 60-second capture (about 190 MB) in under 10 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "replay/capture_file.h"
#include "replay/capture_replay.h"
#include "replay/scroll_capture.h"

namespace vitrolux {
namespace {

const std::string& scrollCapture() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "vitrolux_bench_scroll.vcd").string();
        benchsupport::writeScrollCapture(p, 2.0);
        return p;
    }();
    return path;
}

void BM_ReplayScrollCapture(benchmark::State& state) {
    const std::string& path = scrollCapture();
    const auto size = std::filesystem::file_size(path);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        CaptureFile capture;
        std::string error;
        if (!capture.open(path, {}, error)) state.SkipWithError(error.c_str());
        ReplaySettings settings;
        settings.resolutionFs = capture.samplingFs();
        settings.log = state.range(0) != 0;
        ReplayListener quiet;
        CaptureReplay replay(settings, &quiet);
        capture.play(replay, error);
        replay.finish(capture.endFs());
        frames = replay.counts().frames;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ReplayScrollCapture)->Arg(0)->Arg(1)->ArgName("log")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
