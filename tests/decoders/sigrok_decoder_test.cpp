// Our decoder for sigrok, run by sigrok-cli on the captures that the replay
// tests write, names the same commands in the same words as the
// controller log. Skipped only where sigrok-cli is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command_output.h"
#include "firmware_capture.h"
#include "pcd8544/controller_event_producer.h"
#include "replay/capture_file.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

// The command texts of the controller log for a capture.
std::vector<std::string> logCommands(const std::string& vcd) {
    struct Commands : ControllerEventSink, LineSink {
        std::vector<std::string> texts;
        ControllerEventDecoder decoder{*this};
        void controllerEvent(const ControllerEvent& e) override {
            if (e.kind == ControllerEventKind::Command) texts.push_back(describe(e));
        }
        void linesAt(std::uint64_t, std::uint8_t lines) override { decoder.write(lines); }
    } commands;
    CaptureFile capture;
    std::string error;
    EXPECT_TRUE(capture.openText(vcd, "capture", {}, error)) << error;
    EXPECT_TRUE(capture.play(commands, error)) << error;
    commands.decoder.flush();
    return commands.texts;
}

// A row of our decoder (Commands unless told), as sigrok-cli prints it.
std::vector<std::string> sigrokCommands(const std::string& vcd, const std::string& name, bool withRes,
                                        const std::string& row = "commands") {
    const std::string path = testing::testPath(name + ".vcd");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            ADD_FAILURE() << path << ": cannot be written";
            return {};
        }
        const bool whole = std::fwrite(vcd.data(), 1, vcd.size(), f) == vcd.size();
        if (std::fclose(f) != 0 || !whole) {
            ADD_FAILURE() << path << ": cannot be written";
            return {};
        }
    }
    const std::string cmd = std::string("SIGROKDECODE_DIR='") + VITROLUX_DECODER_DIR + "' sigrok-cli -i '" + path +
                            "' -I vcd -P pcd8544:sclk=SCLK:sdin=SDIN:sce=SCE:dc=DC" +
                            (withRes ? ":res=RES" : "") + " -A pcd8544=" + row + " 2>&1";
    std::vector<std::string> texts;
    const std::string out = commandOutput(cmd);
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        at = end + 1;
        const std::string prefix = "pcd8544-1: ";
        if (line.rfind(prefix, 0) != 0) {
            ADD_FAILURE() << "sigrok-cli: " << line;
            continue;
        }
        line.erase(0, prefix.size());
        if (line != "Reset") texts.push_back(line);
    }
    return texts;
}

bool haveSigrokCli() { return std::system("command -v sigrok-cli > /dev/null 2>&1") == 0; }

struct Traffic {
    const char* name;
    FirmwareStyle style;
    void (*send)(FirmwareCapture&);
};

FirmwareStyle fast(bool mode3, bool csPerByte) {
    FirmwareStyle s;
    s.highNs = s.lowNs = 200;
    s.sdinLeadNs = 100;
    s.sceLeadNs = s.sceLagNs = 200;
    s.sceGapNs = 200;
    s.mode3 = mode3;
    s.csPerByte = csPerByte;
    return s;
}

const Traffic kTraffic[] = {
    {"EveryInstruction", fast(false, false),
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.commands({0x21, 0x80 | 72, 0x80 | 127, 0x80, 0x06, 0x04, 0x13, 0x10, 0x20, 0x0C, 0x08, 0x09, 0x0D,
                      0x00, 0x22, 0x85, 0x43, 0x24});
         fw.data(0x5A);
         fw.end(100000);
     }},
    {"WarningsMode3", fast(true, true),
     [](FirmwareCapture& fw) {
         fw.set(kSce, 1);
         fw.set(kRes, 1);
         fw.set(kVdd, 1);
         fw.wait(1000);
         fw.command(0x21);  // before any reset
         fw.set(kRes, 0);
         fw.wait(1000);
         fw.set(kRes, 1);
         fw.commands({0x20, 0x14, 0x05, 0x0E, 0x0A, 0xD5, 0x47, 0x01, 0x03, 0x21, 0x0C, 0x44, 0x9F, 0x20});
         fw.end(100000);
     }},
    {"CutBytesAndData", fast(false, false),
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.commands({0x21, 0xC8, 0x20, 0x0C});
         for (int i = 0; i < 90; ++i) fw.data(static_cast<std::uint8_t>(i));
         fw.set(kSce, 1);
         fw.wait(500);
         fw.set(kSce, 0);
         fw.wait(300);
         fw.clockBits(0xFF, 3);
         fw.set(kRes, 0);
         fw.wait(500);
         fw.set(kRes, 1);
         fw.wait(500);
         fw.commands({0x22, 0x80 | 83, 0x45});
         fw.end(100000);
     }},
};

class SigrokDecoder : public ::testing::TestWithParam<Traffic> {};

TEST_P(SigrokDecoder, NamesTheCommandsAsTheControllerLogDoes) {
    if (!haveSigrokCli()) GTEST_SKIP() << "sigrok-cli is not installed (bash tools/setup.sh test installs it)";
    FirmwareCapture fw(GetParam().style);
    GetParam().send(fw);
    const std::string vcd = fw.vcd();
    const std::vector<std::string> expected = logCommands(vcd);
    ASSERT_GE(expected.size(), 4u);
    EXPECT_EQ(sigrokCommands(vcd, GetParam().name, true), expected);
}

TEST(SigrokDecoderWarnings, ClockFasterThanTheDataSheetAllowsIsMarkedAsReplayFindsIt) {
    if (!haveSigrokCli()) GTEST_SKIP() << "sigrok-cli is not installed (bash tools/setup.sh test installs it)";
    const std::string warning = findingTitle(FindingKind::ClockFast);
    for (const std::uint64_t halfNs : {std::uint64_t{60}, std::uint64_t{200}}) {
        FirmwareStyle s = fast(false, false);
        s.highNs = s.lowNs = halfNs;
        s.sdinLeadNs = halfNs / 2;
        FirmwareCapture fw(s);
        fw.powerUp();
        fw.commands({0x21, 0xC8, 0x20, 0x0C});
        fw.end(100000);
        const Replayed r = replayText(fw.vcd());
        const bool tooFast = halfNs * 2 < 250;
        EXPECT_EQ(r.findings.entry(FindingKind::ClockFast).count != 0, tooFast) << halfNs;
        const std::vector<std::string> marks =
            sigrokCommands(fw.vcd(), "clock" + std::to_string(halfNs), true, "warnings");
        EXPECT_EQ(std::count(marks.begin(), marks.end(), warning) != 0, tooFast) << halfNs;
    }
}

INSTANTIATE_TEST_SUITE_P(Captures, SigrokDecoder, ::testing::ValuesIn(kTraffic),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux::testing
