// `vitrolux replay` as a user runs it: pictures, frames, log, summary and
// exit codes, without a display and without the widget library.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "firmware_capture.h"
#include "needs_tool.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

// The code stays -1 when the shell did not exit normally, so such a run fails every exit-code
// check.
struct ReplayOutcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that is missing or cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files of their own for each test: ctest runs them side by side.
std::string testDir() {
    // Callers append file names straight onto this result, such as dir + "replay.out".
    return testFolder();
}

// Builds one shell line. `args` goes in unquoted, so callers wrap each path in single quotes.
// `env` is put in front of `timeout`, which lets a caller pass "cat file |" to pipe a capture in.
// `timeout 20` bounds a run that hangs. Both streams go to files in the test's folder and are read
// back afterwards. Each call overwrites the output of the call before it.
ReplayOutcome replay(const std::string& args, const std::string& env = "") {
    const std::string dir = testDir();
    const std::string cmd = env + " timeout 20 '" + VITROLUX_PROGRAM + "' replay " + args + " > '" + dir +
                            "replay.out' 2> '" + dir + "replay.err'";
    ReplayOutcome r;
    // std::system runs the line through the shell with DISPLAY and WAYLAND_DISPLAY unset; only a
    // normal exit sets `code`.
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " + cmd).c_str());
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = slurp(dir + "replay.out");
    r.err = slurp(dir + "replay.err");
    return r;
}

// SetUp records one capture for each test: power-up, the command set, 84 data bytes, then inverse
// video. That gives 8 + 1 = 9 commands and 93 bytes, the counts the summary tests look for.
class ReplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fw.powerUp();
        // PCD8544 commands: 0x21 selects the extended set, 0x80|72 sets Vop 72, 0x06 sets the
        // temperature coefficient, and 0x13 sets bias 3. Then 0x20 returns to the basic set, 0x0C
        // selects normal display, and 0x80 and 0x40 set X = 0 and Y = 0.
        fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C, 0x80, 0x40});
        for (int i = 0; i < 84; ++i) fw.data(i < 42 ? 0xFF : 0x00);  // bank 0: left half dark
        // The pause after this end is what puts the inverse command later than the `--at 5ms`
        // moment used below.
        fw.end(10000000);
        fw.command(0x0D);  // then inverse video
        fw.end(10000000);
        fw.save(capture);
    }
    // `capture` is built from `dir`, so `dir` must stay declared first; members are initialised in
    // declaration order.
    const std::string dir = testDir();
    const std::string capture = dir + "replay_command.vcd";
    FirmwareCapture fw;
};

TEST_F(ReplayCommand, PictureAtTheEndAndAtAnEarlierMoment) {
    const std::string end = dir + "end.png", early = dir + "early.png";
    // Removing the file first keeps a PNG left by an earlier run from passing the size check.
    std::filesystem::remove(end);
    ReplayOutcome r = replay("'" + capture + "' --png '" + end + "' --scale 3");
    ASSERT_EQ(r.code, 0) << r.err;
    QImage image(QString::fromStdString(end));
    // `--scale 3` gives 84×3 by 48×3 = 252×144. Pixel (30, 9) is source column 10, row 3, inside
    // bank 0, which covers rows 0–7.
    ASSERT_EQ(image.size(), QSize(84 * 3, 48 * 3));
    // Inverse video at the end: the written half of bank 0 is light, the
    // other dark (the banks below hold the noise of power-up).
    EXPECT_EQ(qGray(image.pixel(10 * 3, 3 * 3)), 255);
    EXPECT_EQ(qGray(image.pixel(60 * 3, 3 * 3)), 0);
    r = replay("'" + capture + "' --png '" + early + "' --at 5ms");
    ASSERT_EQ(r.code, 0) << r.err;
    QImage before(QString::fromStdString(early));
    // Without `--scale` the picture is the module's own 84×48.
    ASSERT_EQ(before.size(), QSize(84, 48));
    EXPECT_EQ(qGray(before.pixel(10, 3)), 0);  // normal video then
    EXPECT_EQ(qGray(before.pixel(60, 3)), 255);
}

TEST_F(ReplayCommand, GlassPictureAtTheCapturesContrast) {
    const std::string png = dir + "glass.png";
    const ReplayOutcome r = replay("'" + capture + "' --glass --png '" + png + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // Column 60 is the half left unwritten (dark after inversion); column 10 is the written half
    // (light after inversion).
    const int dark = qGray(image.pixel(60, 3)), light = qGray(image.pixel(10, 3));
    EXPECT_LT(dark, 128);
    EXPECT_GT(light, 128);
    EXPECT_GT(dark, 0);  // the glass at Vop 72 is not pure black
}

TEST_F(ReplayCommand, FramesLogAndSummary) {
    const std::string frames = dir + "frames";
    std::filesystem::remove_all(frames);
    const ReplayOutcome r = replay("'" + capture + "' --frames '" + frames + "' --log");
    ASSERT_EQ(r.code, 0) << r.err;
    // The normal picture and the inverse one make two frames. A fourth frame file would mean
    // frames were written that the capture does not hold.
    EXPECT_TRUE(std::filesystem::exists(frames + "/frame-00001.png"));
    EXPECT_TRUE(std::filesystem::exists(frames + "/frame-00002.png"));
    EXPECT_FALSE(std::filesystem::exists(frames + "/frame-00004.png"));
    EXPECT_NE(slurp(frames + "/frames.txt").find("frame-00002.png"), std::string::npos);
    // On the PCD8544, VLCD = 3.06 V + 0.06 V × Vop, so Vop 72 gives 3.06 + 4.32 = 7.38 V.
    EXPECT_NE(r.out.find("Vop 72 (VLCD 7.38 V)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("84 data bytes, bank 0, X 0–83"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bytes: 93 (9 commands, 84 data)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("resets: 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("display inverse"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("findings: none"), std::string::npos) << r.out;
}

TEST_F(ReplayCommand, StrictExitsWithOneOnFindings) {
    FirmwareCapture bad;
    bad.powerUp();
    // 0x20 clears H, and 0x14 is the bias command, which exists only in the extended set.
    bad.commands({0x20, 0x14});  // an extended-set command with H = 0
    bad.end();
    const std::string path = dir + "bad.vcd";
    bad.save(path);
    ReplayOutcome r = replay("'" + path + "'");
    // Without `--strict` a finding is reported but the exit code stays 0. The fixture's capture
    // below shows that `--strict` alone does not fail a run.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("finding: command of the other instruction set"), std::string::npos) << r.out;
    r = replay("'" + path + "' --strict");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(replay("'" + capture + "' --strict").code, 0);
}

TEST_F(ReplayCommand, BadInputEndsWithCodeTwoAndOneLine) {
    const std::string junk = dir + "junk.vcd", session = dir + "capture.sr";
    std::ofstream(junk) << "this is no dump\n";
    // The length 8 keeps all the bytes: the four-byte zip signature and " zip". The hex escape
    // ends at the space.
    std::ofstream(session, std::ios::binary) << std::string("PK\x03\x04 zip", 8);
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"/nonexistent.vcd", "/nonexistent.vcd"},
        {"'" + junk + "'", "unexpected 'this'"},
        {"'" + session + "'", "capture.sr"},
        {"'" + capture + "' --gap fast", "--gap"},
        {"'" + capture + "' --at 1ms", "--at needs --png"},
        {"'" + capture + "' --map SCLK", "--map"},
        {"'" + capture + "' --map SCLK=nothere", "nothere"},
        {"'" + capture + "' --scale 0", "--scale"},
        {"'" + capture + "' --bogus", "--bogus"},
        {"'" + capture + "' --png /nonexistent-dir/end.png", "/nonexistent-dir/end.png"},
        {"'" + capture + "' --frames /proc/version", "not a folder"},
        {"'" + capture + "' --png '" + dir + "late.png' --at 10s", "--at 10s: after the end of the capture"},
        {"'" + capture + "' --map SDIN=SCLK", "one signal cannot be two lines"},
    };
    for (const Case& c : cases) {
        const ReplayOutcome r = replay(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // The first newline being the last character means the error is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args << ": " << r.err;
    }
}

// Standard input and a pipe, read as they come: no rewinding to look for
// a session file.
TEST_F(ReplayCommand, StandardInputAndPipes) {
    const ReplayOutcome fromFile = replay("'" + capture + "' --log");
    ASSERT_EQ(fromFile.code, 0) << fromFile.err;
    // The same capture is read three ways: named as a file, redirected from standard input, and
    // piped through `cat`.
    const ReplayOutcome redirected = replay("- --log < '" + capture + "'");
    ASSERT_EQ(redirected.code, 0) << redirected.err;
    // With this prefix the shell line becomes "… cat 'capture' | timeout 20 …", so the program
    // reads a pipe that cannot be rewound.
    const ReplayOutcome piped = replay("- --log", "cat '" + capture + "' |");
    ASSERT_EQ(piped.code, 0) << piped.err;
    // The same log and summary, but for the capture's name.
    const auto body = [](const std::string& out) { return out.substr(0, out.find("capture: ")); };
    EXPECT_NE(body(fromFile.out).find("Display normal"), std::string::npos) << fromFile.out;
    EXPECT_EQ(body(redirected.out), body(fromFile.out));
    EXPECT_EQ(body(piped.out), body(fromFile.out));
    EXPECT_NE(piped.out.find("capture: -,"), std::string::npos) << piped.out;
    // printf writes the zip signature into the pipe. A session read from standard input must be
    // refused with exit 2.
    const ReplayOutcome session = replay("-", "printf 'PK\\003\\004zip' |");
    EXPECT_EQ(session.code, 2);
    EXPECT_NE(session.err.find("standard input: a PulseView session is read from a file"), std::string::npos)
        << session.err;
}

// The most common hobby start (Vop 48 at bias 4) keeps every data-sheet
// rule: --strict passes it, and the glass is a note.
TEST_F(ReplayCommand, StrictPassesCleanFirmwareAndNotesTheGlass) {
    FirmwareCapture hobby;
    hobby.powerUp();
    // 0xB0 is 0x80|48 (Vop 48), 0x04 is temperature coefficient 0, and 0x14 is bias 4; 0x0C is
    // normal display.
    hobby.commands({0x21, 0xB0, 0x04, 0x14, 0x20, 0x0C});
    for (int i = 0; i < 84; ++i) hobby.data(0xFF);
    hobby.end();
    const std::string path = dir + "hobby.vcd";
    hobby.save(path);
    const ReplayOutcome r = replay("'" + path + "' --strict --log");
    EXPECT_EQ(r.code, 0) << r.out;
    // The note comes right after "findings: none", so `--strict` does not count it as a finding.
    EXPECT_NE(r.out.find("findings: none\nnote: glass: Vop 48 at bias 4 (1/7) shows no picture"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  note: glass: Vop 48"), std::string::npos) << "in the log too: " << r.out;
}

// A frame is written only when its picture differs from the one before;
// frames.txt lists every frame, naming the file that shows it.
TEST_F(ReplayCommand, FramesWrittenOnlyWhenThePictureChanges) {
    FirmwareCapture contrast;
    contrast.powerUp();
    contrast.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C, 0x80, 0x40});
    for (int i = 0; i < 84; ++i) contrast.data(i < 42 ? 0xFF : 0x00);
    contrast.end();
    // Vop changes from 72 to 74. The bits driven to the glass stay the same, so only `--glass`
    // output differs.
    contrast.commands({0x21, 0x80 | 74, 0x20});  // a contrast change: the same driven picture
    contrast.end();
    const std::string path = dir + "contrast.vcd";
    contrast.save(path);
    const std::string frames = dir + "frames", glass = dir + "glass";
    std::filesystem::remove_all(frames);
    std::filesystem::remove_all(glass);
    ReplayOutcome r = replay("'" + path + "' --frames '" + frames + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    // Two frames are counted but only one file is written. Both lines of frames.txt name
    // frame-00001.png.
    EXPECT_NE(r.out.find("frames: 2"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(frames + "/frame-00001.png"));
    EXPECT_FALSE(std::filesystem::exists(frames + "/frame-00002.png"));
    // The frame is the capture's own picture: bank 0's left half dark.
    const QImage frame(QString::fromStdString(frames + "/frame-00001.png"));
    ASSERT_EQ(frame.size(), QSize(84, 48));
    EXPECT_EQ(qGray(frame.pixel(10, 3)), 0);
    EXPECT_EQ(qGray(frame.pixel(60, 3)), 255);
    std::istringstream list(slurp(frames + "/frames.txt"));
    std::string line;
    int lines = 0;
    while (std::getline(list, line)) {
        ++lines;
        EXPECT_EQ(line.rfind("frame-00001.png  ", 0), 0u) << line;
    }
    EXPECT_EQ(lines, 2);
    // On the glass the contrast shows: two files.
    r = replay("'" + path + "' --frames '" + glass + "' --glass");
    ASSERT_EQ(r.code, 0) << r.err;
    // On the glass the contrast change alters the picture, so the second frame gets its own file.
    EXPECT_TRUE(std::filesystem::exists(glass + "/frame-00002.png"));
}

TEST_F(ReplayCommand, PulseViewSessionReplaysAsItsDump) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    const std::string session = dir + "capture.sr";
    std::filesystem::remove(session);
    // 20 MHz sampling, as an analyser would have taken it.
    ASSERT_EQ(std::system(("sigrok-cli -i '" + capture + "' -I vcd:downsample=50 -o '" + session + "'").c_str()), 0);
    const ReplayOutcome fromDump = replay("'" + capture + "'");
    const ReplayOutcome fromSession = replay("'" + session + "'");
#ifdef VITROLUX_HAVE_LIBSIGROK
    ASSERT_EQ(fromSession.code, 0) << fromSession.err;
    // A session converted from the dump must give the same byte counts, frames and final state as
    // the dump itself.
    for (const char* line : {"bytes: 93 (9 commands, 84 data)", "frames: 2", "display inverse, X=0 Y=1"}) {
        EXPECT_NE(fromDump.out.find(line), std::string::npos) << fromDump.out;
        EXPECT_NE(fromSession.out.find(line), std::string::npos) << fromSession.out;
    }
    EXPECT_NE(fromSession.out.find("steps of 50 ns"), std::string::npos) << fromSession.out;
#else
    // Without libsigrok a session file ends with exit 2, and the message points the user at a
    // `sigrok-cli -i` conversion.
    EXPECT_EQ(fromSession.code, 2);
    EXPECT_NE(fromSession.err.find("sigrok-cli -i"), std::string::npos) << fromSession.err;
#endif
}

}  // namespace
}  // namespace vitrolux::testing
