// A capture read from a FIFO while its writer is still writing, as a
// firmware's trace or an analyser's tool writes it into a pipe: the log
// keeps up with what has arrived, and nothing waits for the writer to close.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "firmware_capture.h"
#include "replay/capture_file.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

class Lines : public ReplayListener {
public:
    void logged(std::uint64_t, const std::string& text) override {
        std::lock_guard<std::mutex> lock(m);
        lines.push_back(text);
        changed.notify_all();
    }
    bool has(const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    std::mutex m;
    std::condition_variable changed;
    std::vector<std::string> lines;
};

std::string uniqueDir() { return newTestFolder().string(); }

TEST(ReplayStream, FifoIsDecodedAsItArrivesWhileTheWriterPauses) {
    FirmwareCapture fw;
    fw.powerUp();
    fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C});
    fw.end();
    fw.commands({0x80, 0x40});
    for (int i = 0; i < 84; ++i) fw.data(static_cast<std::uint8_t>(i));
    fw.end();
    const std::string vcd = fw.vcd();
    // Cut in the middle of the data, on a record boundary.
    const std::size_t cut = vcd.find("\n#", vcd.size() / 2) + 1;
    ASSERT_GT(cut, 1u);

    const std::string dir = uniqueDir();
    ASSERT_FALSE(dir.empty());
    const std::string fifo = dir + "/capture.vcd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    Lines log;
    int waits = 0;  // under log.m
    bool seenBeforeRest = false;
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        ASSERT_EQ(::write(fd, vcd.data(), cut), static_cast<ssize_t>(cut));
        {
            // The writer pauses until the reader has logged the start and
            // waits for more; a reader that waited for the end would never
            // get there.
            std::unique_lock<std::mutex> lock(log.m);
            seenBeforeRest = log.changed.wait_for(lock, std::chrono::seconds(20),
                                                  [&] { return log.has("Display normal") && waits > 0; });
            EXPECT_FALSE(log.has("84 data bytes")) << "the run is not over yet";
        }
        const std::size_t rest = vcd.size() - cut;
        ASSERT_EQ(::write(fd, vcd.data() + cut, rest), static_cast<ssize_t>(rest));
        ::close(fd);
    });

    CaptureFile capture;
    capture.setBeforeWait([&log, &waits] {
        std::lock_guard<std::mutex> lock(log.m);
        ++waits;
        log.changed.notify_all();
    });
    std::string error;
    const bool opened = capture.open(fifo, {}, error);
    ReplaySettings settings;
    settings.log = true;
    CaptureReplay replay(settings, &log);
    const bool played = opened && capture.play(replay, error);
    writer.join();
    ASSERT_TRUE(opened) << error;
    ASSERT_TRUE(played) << error;
    replay.finish(capture.endFs());
    EXPECT_TRUE(seenBeforeRest);
    EXPECT_GT(waits, 0) << "the command's flush runs when the pipe makes it wait";
    EXPECT_TRUE(log.has("84 data bytes, bank 0, X 0–83"));
    for (int i = 0; i < 84; ++i) ASSERT_EQ(replay.controller().ram()[i], i);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vitrolux::testing
