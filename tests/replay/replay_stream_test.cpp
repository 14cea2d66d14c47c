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
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "firmware_capture.h"
#include "lcdlink/pin_map.h"
#include "replay/capture_file.h"
#include "replay/capture_recording.h"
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
                                                  [&] { return log.has("0x0C Display normal") && waits > 0; });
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

// A writer that stops in the middle of a token (a time stamp, a value
// change, a CSV field) and goes on only once the reader has read all of
// the first part, so that its last read ends inside the token: the reader
// must keep the half token and finish it with the next read.
struct SplitCase {
    const char* name;
    bool csv;        // else a Value Change Dump
    bool timeColumn; // CSV with a time column (rows per change), else sigrok-cli's rows per sample
    const char* near;  // the split lands inside the first token after this text, past the middle
    std::size_t into;  // characters into that token
    const char* ends;  // what ends a token here
};

const SplitCase kSplits[] = {
    {"VcdTimeStamp", false, false, "\n#", 2, " \n"},
    {"VcdValueChange", false, false, "\n1", 0, " \n"},
    {"CsvSampleRow", true, false, "\n1,", 1, "\n"},  // a row of one-digit fields is read whole
    {"CsvTimeValue", true, true, "\n0.00", 2, ",\n"},
};

// Columns in the order D0..D5: SCLK, SDIN, SCE, DC, RES, VDD.
std::string csvLevels(std::uint8_t lines) {
    std::string out;
    for (const std::uint8_t mask : {pin::SCLK, pin::SDIN, pin::SCE, pin::DC, pin::RES, pin::VDD})
        out += std::string(out.empty() ? "" : ",") + ((lines & mask) != 0 ? "1" : "0");
    return out;
}

std::string splitCapture(const SplitCase& c, std::vector<std::uint8_t>& ram) {
    FirmwareCapture fw;
    fw.powerUp();
    fw.commands({0x21, 0x80 | 72, 0x13, 0x20, 0x0C, 0x80, 0x40});
    for (int i = 0; i < 84; ++i) ram.push_back(static_cast<std::uint8_t>(i * 5 + 1));
    for (const std::uint8_t b : ram) fw.data(b);
    fw.end(1000000);
    if (!c.csv) return fw.vcd();
    CaptureRecording rec;
    CaptureFile file;
    std::string error;
    EXPECT_TRUE(file.openText(fw.vcd(), "fw", {}, error)) << error;
    EXPECT_TRUE(file.play(rec, error)) << error;
    if (c.timeColumn) {
        std::string csv = "Time [s],SCLK,SDIN,SCE,DC,RES,VDD\n";
        for (std::size_t k = 0; k < rec.times.size(); ++k) {
            char t[40];
            std::snprintf(t, sizeof t, "%.9f", static_cast<double>(rec.times[k]) / 1e15);
            csv += std::string(t) + "," + csvLevels(rec.lines[k]) + "\n";
        }
        return csv;
    }
    std::string csv = "; CSV generated by libsigrok 0.5.2\n; Channels (6/6): SCLK, SDIN, SCE, DC, RES, VDD\n"
                      "; Samplerate: 10 MHz\nlogic,logic,logic,logic,logic,logic\n";
    std::size_t k = 0;
    std::uint8_t now = 0;
    for (std::uint64_t t = 0; t <= file.endFs(); t += 100000000) {
        while (k < rec.times.size() && rec.times[k] <= t) now = rec.lines[k++];
        csv += csvLevels(now) + "\n";
    }
    return csv;
}

class ReplaySplitToken : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ReplaySplitToken, HalfATokenWaitsForItsRest) {
    const SplitCase& c = GetParam();
    std::vector<std::uint8_t> ram;
    const std::string text = splitCapture(c, ram);
    const std::size_t mark = text.find(c.near, text.size() / 2);
    ASSERT_NE(mark, std::string::npos);
    const std::size_t cut = mark + 1 + c.into + 1;  // past the newline, into the token
    ASSERT_LT(cut, text.size());
    // Both sides of the cut belong to one token.
    const auto inToken = [&c](char ch) { return std::string(c.ends).find(ch) == std::string::npos; };
    ASSERT_TRUE(inToken(text[cut - 1]) && inToken(text[cut])) << text.substr(mark, 20);

    const std::string dir = newTestFolder().string();
    const std::string fifo = dir + "/capture" + (c.csv ? ".csv" : ".vcd");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    bool drained = false;
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        EXPECT_EQ(::write(fd, text.data(), cut), static_cast<ssize_t>(cut));
        // The rest goes in only once the reader has taken every byte of the
        // first part: its last read then ended inside the token. (No lock is
        // held while writing: a first part larger than the pipe needs the
        // reader to go on reading.)
        int queued = 1;
        for (int i = 0; i < 20000 && queued > 0; ++i) {
            if (::ioctl(fd, FIONREAD, &queued) != 0) break;
            if (queued > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        drained = queued == 0;
        const std::size_t rest = text.size() - cut;
        EXPECT_EQ(::write(fd, text.data() + cut, rest), static_cast<ssize_t>(rest));
        ::close(fd);
    });

    CaptureFile capture;
    std::string error;
    const bool opened = capture.open(fifo, {}, error);
    CaptureReplay replay(ReplaySettings{}, nullptr);
    const bool played = opened && capture.play(replay, error);
    writer.join();
    ASSERT_TRUE(opened) << error;
    ASSERT_TRUE(played) << error;
    replay.finish(capture.endFs());
    EXPECT_TRUE(drained);
    EXPECT_EQ(replay.counts().data, ram.size());
    for (std::size_t i = 0; i < ram.size(); ++i) ASSERT_EQ(replay.controller().ram()[i], ram[i]) << i;
    EXPECT_EQ(replay.findings().total(), 0u) << replay.findings().report(0);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ReplaySplitToken, ::testing::ValuesIn(kSplits),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux::testing
