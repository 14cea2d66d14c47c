// How `vitrolux replay` ends: a signal or a closed pipe ends it as the end
// of the capture would (summary, --png, a complete frames.txt) with the
// signal's exit code; the new options and the judgement as the program
// prints them.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "cli_run.h"
#include "firmware_capture.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

std::string cleanCapture(bool withPause, int frames = 0) {
    FirmwareCapture fw;
    fw.powerUp();
    fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C, 0x80, 0x40});
    for (int i = 0; i < 84; ++i) fw.data(static_cast<std::uint8_t>(i));
    for (int i = 0; i < 504 * frames; ++i) fw.data(static_cast<std::uint8_t>(i));
    if (withPause) fw.end(10000000);
    std::string vcd = fw.vcd();
    // The closing vector line is the fixture's own: leave the capture
    // open-ended, as an analyser still running would.
    return vcd.substr(0, vcd.rfind('#'));
}

bool isPng(const std::string& path) {
    const std::string bytes = fileBytes(path);
    return bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0;
}

// The PNGs in a frames folder, and the files that frames.txt names.
void checkFramesList(const std::string& dir) {
    std::set<std::string> onDisk, listed;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".png") onDisk.insert(e.path().filename().string());
    std::istringstream list(fileBytes(dir + "/frames.txt"));
    std::string line;
    while (std::getline(list, line)) listed.insert(line.substr(0, line.find(' ')));
    EXPECT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk, listed);
}

struct SignalRow {
    int signal;
    int code;
};

// A capture that never ends, on a named pipe whose writer stays: the
// signal ends the replay with what was decoded.
TEST(ReplayEnds, SignalsEndAsTheCapturesEndWould) {
    for (const SignalRow& row : {SignalRow{SIGINT, 130}, SignalRow{SIGTERM, 143}}) {
        const std::string dir = testPath("sig" + std::to_string(row.signal));
        std::filesystem::create_directories(dir);
        const std::string fifo = dir + "/capture.vcd";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string out = dir + "/out.txt", png = dir + "/end.png", frames = dir + "/frames";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::execl(VITROLUX_PROGRAM, VITROLUX_PROGRAM, "replay", fifo.c_str(), "--log", "--png", png.c_str(),
                    "--frames", frames.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        const std::string vcd = cleanCapture(false);
        ASSERT_EQ(::write(writer, vcd.data(), vcd.size()), static_cast<ssize_t>(vcd.size()));
        // Signal once the replay has read the whole capture: a byte it has
        // read is decoded before it looks at the signal. (The log cannot
        // tell: the addressing before a data run is held until the run ends.)
        int unread = 1;
        for (int i = 0; i < 2000 && unread > 0; ++i) {
            ASSERT_EQ(::ioctl(writer, FIONREAD, &unread), 0);
            if (unread > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid, row.signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(writer);
        ASSERT_TRUE(WIFEXITED(status)) << row.signal;
        EXPECT_EQ(WEXITSTATUS(status), row.code);
        const std::string text = fileBytes(out);
        EXPECT_NE(text.find("84 data bytes, bank 0, X 0–83"), std::string::npos) << text;
        EXPECT_NE(text.find("bytes: 92 (8 commands, 84 data), 0 cut short"), std::string::npos) << text;
        EXPECT_TRUE(isPng(png));
        checkFramesList(frames);
    }
}

TEST(ReplayEnds, AClosedPipeEndsTheReplayWithItsPictureWritten) {
    const std::string capture = testPath("closed.vcd");
    // Some 10,000 lines of log: far more than the pipe holds once head has gone.
    writeFileBytes(capture, cleanCapture(true, 20));
    const std::string png = testPath("closed.png");
    const std::string cmd = std::string("bash -c \"'") + VITROLUX_PROGRAM + "' replay '" + capture +
                            "' --log --bytes --png '" + png + "' | head -n 1 > /dev/null; exit \\${PIPESTATUS[0]}\"";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGPIPE);
    EXPECT_TRUE(isPng(png));
}

TEST(ReplayEnds, DeadClockFailsStrictAndSaysWhich) {
    FirmwareCapture fw;
    fw.powerUp();
    for (int i = 0; i < 20; ++i) {
        fw.set(kSce, 0);
        fw.wait(4000);
        fw.set(kSce, 1);
        fw.wait(1000);
    }
    fw.end();
    const std::string capture = testPath("dead.vcd");
    fw.save(capture);
    const ProgramRun r = runProgram({"replay", QString::fromStdString(capture), "--strict"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("bytes: 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("finding: no byte decoded: first at 0.001002000 s (SCE went low 20 times but SCLK never "
                         "moved), 1 time"),
              std::string::npos)
        << r.out;
}

TEST(ReplayEnds, TiedChipSelectAndByteLog) {
    FirmwareStyle style;
    style.names[kSce] = "";
    FirmwareCapture fw(style);
    fw.powerUp();
    fw.commands({0x21, 0x80 | 72, 0x13, 0x20, 0x0C, 0x80, 0x40});
    fw.data(0xFF);
    fw.data(0x3C);
    fw.end();
    const std::string capture = testPath("tied.vcd");
    fw.save(capture);
    const ProgramRun refused = runProgram({"replay", QString::fromStdString(capture)});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--map SCE=low where the board ties SCE to ground"), std::string::npos) << refused.err;
    const ProgramRun r =
        runProgram({"replay", QString::fromStdString(capture), "--map", "SCE=low", "--log", "--bytes", "--strict"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("note: SCE tied low (--map)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SCE=low"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  0xC8 Vop 72 (VLCD 7.38 V)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  0xFF data, X 0 Y 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  0x3C data, X 1 Y 0\n"), std::string::npos) << r.out;
}

// Times near the clock's end (2^64 fs, some 5.1 hours): a gap that would
// pass it, and --at late in a long capture.
TEST(ReplayEnds, TimesAndGapsReachTheReadersLimit) {
    const std::string capture = testPath("long.vcd");
    writeFileBytes(capture,
                   "$timescale 1 s $end\n$scope module lcd $end\n$var wire 1 ! SCLK $end\n$var wire 1 \" SDIN $end\n"
                   "$var wire 1 # SCE $end\n$var wire 1 $ DC $end\n$var wire 1 % VDD $end\n$upscope $end\n"
                   "$enddefinitions $end\n#0\n0!\n0\"\n1#\n0$\n0%\n#9000\n1%\n#9500\n1$\n#18000\n0$\n");
    const std::string frames = testPath("long-frames");
    const std::string png = testPath("long.png");
    const ProgramRun r = runProgram({"replay", QString::fromStdString(capture), "--gap", "9000s", "--frames",
                                     QString::fromStdString(frames), "--at", "10800s", "--png",
                                     QString::fromStdString(png)});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    std::istringstream list(fileBytes(frames + "/frames.txt"));
    std::string line;
    int lines = 0;
    while (std::getline(list, line)) {
        ++lines;
        const double s = std::stod(line.substr(line.find("  ") + 2));
        EXPECT_GE(s, 9000.0) << line;
        EXPECT_LE(s, 18000.0) << line;
    }
    EXPECT_GE(lines, 1);
    EXPECT_TRUE(isPng(png));
}

}  // namespace
}  // namespace vitrolux::testing
