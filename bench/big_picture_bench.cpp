// Big pictures through the whole program: a 48-megapixel phone photo
// (8000 x 6000 JPEG) with --fit, and the default crop of a 4096 x 4096
// PNG. Each run is a process of its own, so that its peak memory
// (peak_rss_mb) is the command's alone.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <string>
#include <vector>

extern char** environ;

namespace vitrolux {
namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Gradients, a disc and fine texture: no flat areas for the coders to skip.
QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y) * 7) & 0xFF);
    }
    QPainter p(&image);
    p.setBrush(Qt::black);
    p.drawEllipse(width / 4, height / 4, width / 2, height / 2);
    return image;
}

// Made in a child process: the program's peak (ru_maxrss) counts the
// memory of this process at the spawn, which must stay small.
std::string madeApart(const char* name, int width, int height, const char* format) {
    const std::string file = folder().filePath(name).toStdString();
    const pid_t pid = fork();
    if (pid == 0) _exit(photoLike(width, height).save(QString::fromStdString(file), format, 90) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return file;
}

const std::string& bigJpeg() {
    static const std::string path = madeApart("photo-8000x6000.jpg", 8000, 6000, "jpg");
    return path;
}

const std::string& bigPng() {
    static const std::string path = madeApart("square-4096.png", 4096, 4096, "png");
    return path;
}

// Runs the program with `args` and keeps its peak resident memory.
void runProgram(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), VITROLUX_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}

void BM_ProgramPhoto8000x6000Fit(benchmark::State& state) {
    runProgram(state, {"convert", bigJpeg(), folder().filePath("photo.h").toStdString(), "--fit"});
}
BENCHMARK(BM_ProgramPhoto8000x6000Fit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ProgramPng4096DefaultCrop(benchmark::State& state) {
    runProgram(state, {"convert", bigPng(), folder().filePath("square.h").toStdString()});
}
BENCHMARK(BM_ProgramPng4096DefaultCrop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace vitrolux
