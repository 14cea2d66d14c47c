// The import dialog's preview: a 12-megapixel photo decoded when the
// dialog opens as convert decodes it (the smaller copy that fit and
// stretch share, and the parts that crop and center show at every turn),
// then turned into 84 x 48 pixels again at every change.
// Goal: under 50 ms for any option change once the dialog is open, the
// first of each placement included.
// Placement 0 crop, 1 fit, 2 stretch, 3 centre.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "image/picture_source.h"

namespace vitrolux {
namespace {

// A 4000 x 3000 JPEG with light and dark areas and fine detail, written
// once for the whole run.
const std::string& photoPath() {
    static const std::string path = [] {
        char name[] = "/tmp/vitrolux_preview_XXXXXX";
        const std::string folder = ::mkdtemp(name);
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int v = (x * 255 / 3999 + ((x / 7 + y / 5) % 2) * 40 + y / 40) % 256;
                line[x] = qRgb(v, (v * 3) % 256, 255 - v);
            }
        }
        image.save(QString::fromStdString(folder + "/photo.jpg"), "JPEG", 90);
        return folder + "/photo.jpg";
    }();
    return path;
}

OpenedPicture& decodedPhoto() {
    static OpenedPicture photo(photoPath());
    static const bool decoded = [] {
        PictureInputOptions fit;
        fit.place.placement = Placement::Fit;
        return photo.pixels(fit).error.empty();
    }();
    if (!decoded) std::abort();
    return photo;
}

// Each iteration is one option change, cycling through `changes`.
void runChanges(benchmark::State& state, const std::vector<PictureInputOptions>& changes) {
    OpenedPicture& photo = decodedPhoto();
    std::size_t i = 0;
    for (auto _ : state) {
        const PictureSource s = photo.pixels(changes[i++ % changes.size()]);
        benchmark::DoNotOptimize(s.frames.data());
    }
}

PictureInputOptions with(Placement placement, int rotate = 0, double threshold = 50,
                         Dither dither = Dither::None) {
    PictureInputOptions o;
    o.place.placement = placement;
    o.place.rotate = rotate;
    o.tone.thresholdPercent = threshold;
    o.tone.dither = dither;
    return o;
}

// Opening: what the dialog decodes before it shows the fitted photo.
void BM_PreviewDecodeOnce(benchmark::State& state) {
    for (auto _ : state) {
        OpenedPicture photo(photoPath());
        benchmark::DoNotOptimize(photo.pixels(with(Placement::Fit)).frames.data());
    }
}
BENCHMARK(BM_PreviewDecodeOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewThresholdChange(benchmark::State& state) {
    runChanges(state, {with(Placement::Fit, 0, 40), with(Placement::Fit, 0, 60)});
}
BENCHMARK(BM_PreviewThresholdChange)->Unit(benchmark::kMillisecond);

void BM_PreviewDitherChange(benchmark::State& state) {
    runChanges(state, {with(Placement::Fit, 0, 50, Dither::Floyd),
                       with(Placement::Fit, 0, 50, Dither::Atkinson),
                       with(Placement::Fit, 0, 50, Dither::Bayer8)});
}
BENCHMARK(BM_PreviewDitherChange)->Unit(benchmark::kMillisecond);

// The first change to a placement not made before, in a dialog just
// opened (fitted): the opening itself is not timed.
void BM_PreviewNewPlacement(benchmark::State& state) {
    const PictureInputOptions options =
        with(static_cast<Placement>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        OpenedPicture fresh(photoPath());
        if (!fresh.pixels(with(Placement::Fit, 0, 40)).error.empty()) std::abort();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh.pixels(options).frames.data());
    }
}
BENCHMARK(BM_PreviewNewPlacement)
    ->ArgNames({"placement", "rotate"})
    ->Args({static_cast<int>(Placement::Crop), 0})
    ->Args({static_cast<int>(Placement::Fit), 0})
    ->Args({static_cast<int>(Placement::Stretch), 0})
    ->Args({static_cast<int>(Placement::Center), 0})
    ->Args({static_cast<int>(Placement::Crop), 180})
    ->Args({static_cast<int>(Placement::Fit), 90})
    ->Args({static_cast<int>(Placement::Stretch), 180})
    ->Args({static_cast<int>(Placement::Center), 270})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PreviewPlacementBackAgain(benchmark::State& state) {
    runChanges(state, {with(Placement::Fit), with(Placement::Stretch, 90), with(Placement::Center)});
}
BENCHMARK(BM_PreviewPlacementBackAgain)->Unit(benchmark::kMillisecond);

// Back to the defaults: the window's import rule on the photo's corner.
void BM_PreviewImportRule(benchmark::State& state) {
    runChanges(state, {PictureInputOptions{}, with(Placement::Crop, 0, 50, Dither::Floyd)});
}
BENCHMARK(BM_PreviewImportRule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrolux
