// Our decoder for sigrok, run by sigrok-cli on the captures that the replay
// tests write, names the same commands in the same words as the
// controller log. Skipped only where sigrok-cli is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_output.h"
#include "firmware_capture.h"
#include "pcd8544/controller_event_producer.h"
#include "replay/capture_file.h"
#include "needs_tool.h"
#include "test_folder.h"
#include "traffic_cases.h"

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
                            (withRes ? ":res=RES:vdd=VDD" : "") + " -A pcd8544=" + row + " 2>&1";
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

struct DecoderTraffic {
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

const DecoderTraffic kTraffic[] = {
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

class SigrokDecoder : public ::testing::TestWithParam<DecoderTraffic> {};

TEST_P(SigrokDecoder, NamesTheCommandsAsTheControllerLogDoes) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    FirmwareCapture fw(GetParam().style);
    GetParam().send(fw);
    const std::string vcd = fw.vcd();
    const std::vector<std::string> expected = logCommands(vcd);
    ASSERT_GE(expected.size(), 4u);
    EXPECT_EQ(sigrokCommands(vcd, GetParam().name, true), expected);
}

TEST(SigrokDecoderWarnings, ClockFasterThanTheDataSheetAllowsIsMarkedAsReplayFindsIt) {
    VITROLUX_NEED_TOOL("sigrok-cli");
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

// The same 4 MHz rule as the replay's, to the sample: a cycle of 249 ns at
// 1 ns steps breaks it, 250 ns keeps it.
TEST(SigrokDecoderWarnings, ClockLimitAgreesWithTheReplayToOneSample) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    const std::string warning = findingTitle(FindingKind::ClockFast);
    for (const std::uint64_t cycle : {248u, 249u, 250u, 251u}) {
        FirmwareStyle s = fast(false, false);
        s.highNs = 125;
        s.lowNs = cycle - 125;
        s.sdinLeadNs = 100;
        FirmwareCapture fw(s);
        fw.powerUp();
        fw.commands({0x21, 0xC8, 0x20, 0x0C});
        fw.end(100000);
        const Replayed r = replayText(fw.vcd());
        const bool tooFast = cycle < 250;
        EXPECT_EQ(r.findings.entry(FindingKind::ClockFast).count != 0, tooFast) << cycle;
        const std::vector<std::string> marks =
            sigrokCommands(fw.vcd(), "cycle" + std::to_string(cycle), true, "warnings");
        EXPECT_EQ(std::count(marks.begin(), marks.end(), warning) != 0, tooFast) << cycle;
    }
}

// At 24 MHz, as a logic analyser samples: a clock that rises every 5
// samples (208 ns, so under 250 ns whatever the sampling hid) breaks the
// 4 MHz limit for both; one sample more (250 ns, which may hide 291 ns or
// 208 ns) is found by neither, and replay leaves it not judged. The same
// samples go to replay as sigrok-cli's CSV and to the decoder as raw
// bytes at the analyser's rate.
TEST(SigrokDecoderWarnings, ClockLimitAgreesWithTheReplayAt24MHz) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    // Bits of a sample: D0 SCLK, D1 SDIN, D2 SCE, D3 DC, D4 RES, D5 VDD.
    constexpr std::uint8_t kSclk = 1, kSdin = 2, kSce = 4, kRes = 16, kVdd = 32;
    const std::string warning = findingTitle(FindingKind::ClockFast);
    for (const int cycle : {5, 6}) {
        std::vector<std::uint8_t> samples;
        const auto hold = [&samples](std::uint8_t level, int n) { samples.insert(samples.end(), static_cast<std::size_t>(n), level); };
        hold(0, 24);
        hold(kVdd | kSce, 48);  // RES low with the supply: a 2 us reset
        hold(kVdd | kSce | kRes, 24);
        hold(kVdd | kRes, 6);
        for (const int b : {0x21, 0xC8, 0x20, 0x0C})
            for (int i = 7; i >= 0; --i) {
                const auto level = static_cast<std::uint8_t>(kVdd | kRes | (((b >> i) & 1) != 0 ? kSdin : 0));
                hold(level, cycle / 2);
                hold(static_cast<std::uint8_t>(level | kSclk), cycle - cycle / 2);
            }
        hold(kVdd | kRes, 6);
        hold(kVdd | kRes | kSce, 24);

        std::string csv = "; CSV generated by libsigrok 0.5.2\n; Channels (6/6): SCLK, SDIN, SCE, DC, RES, VDD\n"
                          "; Samplerate: 24 MHz\nlogic,logic,logic,logic,logic,logic\n";
        for (const std::uint8_t s : samples)
            for (int bit = 0; bit < 6; ++bit) csv += std::string((s >> bit) & 1 ? "1" : "0") + (bit < 5 ? "," : "\n");
        const Replayed r = replayText(csv);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.counts.commands, 4u);
        EXPECT_EQ(r.findings.entry(FindingKind::ClockFast).count != 0, cycle == 5) << r.findings.report(0);
        EXPECT_EQ(r.findings.undecidedCount(FindingKind::ClockFast) != 0, cycle == 6) << r.findings.report(0);

        const std::string path = testing::testPath("rate24-" + std::to_string(cycle) + ".bin");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(samples.data()),
                                                    static_cast<std::streamsize>(samples.size()));
        const std::string out = commandOutput(std::string("SIGROKDECODE_DIR='") + VITROLUX_DECODER_DIR +
                                              "' sigrok-cli -i '" + path +
                                              "' -I binary:numchannels=8:samplerate=24000000 "
                                              "-P pcd8544:sclk=0:sdin=1:sce=2:dc=3:res=4:vdd=5 -A pcd8544 2>&1");
        EXPECT_NE(out.find("Function set: PD 0, V 0, H 1"), std::string::npos) << out;
        EXPECT_EQ(out.find(warning) != std::string::npos, cycle == 5) << cycle << "\n" << out;
    }
}

// Four channels, no RES nor VDD: the capture cannot show the set-up, so data
// with no command before it finds the controller running, not in the
// power-down of a reset, for replay and the decoder alike.
TEST(SigrokDecoderChannels, WithoutResTheControllerIsTakenAsRunning) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    FirmwareStyle s = fast(false, false);
    s.names[kRes] = s.names[kVdd] = "";
    FirmwareCapture fw(s);
    fw.set(kSce, 1);
    fw.wait(1000);
    for (int i = 0; i < 3; ++i) fw.data(0xFF);
    fw.end(100000);
    std::string vcd = fw.vcd();
    vcd.erase(vcd.rfind("b101"));  // the closing vector, which sigrok refuses; its time stays
    const Replayed r = replayText(vcd);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.counts.data, 3u);
    EXPECT_EQ(r.findings.total(), 0u) << r.findings.report(0);
    EXPECT_EQ(r.findings.noteEntry(NoteKind::MidStream).count, 1u) << r.findings.report(0);
    const std::string path = testing::testPath("four.vcd");
    std::ofstream(path, std::ios::binary) << vcd;
    const std::string out = commandOutput(std::string("SIGROKDECODE_DIR='") + VITROLUX_DECODER_DIR + "' sigrok-cli -i '" +
                                          path + "' -I vcd -P pcd8544:sclk=SCLK:sdin=SDIN:dc=DC:sce=SCE " +
                                          "-A pcd8544=warnings:notes 2>&1");
    EXPECT_EQ(out, "pcd8544-1: capture starts mid-stream: traffic before any reset, so the controller is taken as "
                   "running\n")
        << out;
}

// A board that ties SCE low: the decoder runs without it, as replay does
// with --map SCE=low.
TEST(SigrokDecoderChannels, ChipSelectIsOptional) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    FirmwareStyle s = fast(false, false);
    FirmwareCapture fw(s);
    fw.powerUp();
    fw.commands({0x21, 0xC8, 0x13, 0x20, 0x0C, 0x80 | 5, 0x42});
    fw.end(100000);
    const std::string path = testing::testPath("tied.vcd");
    std::ofstream(path, std::ios::binary) << fw.vcd();
    const std::string out = commandOutput(std::string("SIGROKDECODE_DIR='") + VITROLUX_DECODER_DIR + "' sigrok-cli -i '" + path +
                                "' -I vcd -P pcd8544:sclk=SCLK:sdin=SDIN:dc=DC:res=RES:vdd=VDD -A pcd8544=commands 2>&1");
    std::string expected = "pcd8544-1: Reset\n";  // the commands row marks the reset too
    for (const std::string& line : logCommands(fw.vcd())) expected += "pcd8544-1: " + line + "\n";
    EXPECT_EQ(out, expected);
}

// -B pcd8544=frames: the PBMs sigrok-cli writes for a capture, read whole
// (NUL bytes included).
std::string sigrokFrames(const std::string& vcd, const std::string& name) {
    const std::string path = testing::testPath(name + ".vcd");
    std::ofstream(path, std::ios::binary) << vcd;
    const std::string cmd = std::string("SIGROKDECODE_DIR='") + VITROLUX_DECODER_DIR + "' sigrok-cli -i '" + path +
                            "' -I vcd -P pcd8544:sclk=SCLK:sdin=SDIN:sce=SCE:dc=DC:res=RES:vdd=VDD -B pcd8544=frames";
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
    return out;
}

const std::string kPbmHeader = "P4\n84 48\n";
constexpr std::size_t kPbmSize = 9 + 48 * 11;

// The pixels of a PBM that differ from `ram` shown in normal mode, as the
// data sheet lays the RAM out (bank y / 8, bit y % 8).
int wrongPixels(const std::string& pbm, const std::vector<std::uint8_t>& ram) {
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 84; ++x) {
            const bool dark = (ram[static_cast<std::size_t>((y / 8) * 84 + x)] >> (y % 8)) & 1;
            const auto row = static_cast<unsigned char>(pbm[kPbmHeader.size() + static_cast<std::size_t>(y * 11 + x / 8)]);
            wrong += (((row >> (7 - x % 8)) & 1) != 0) != dark;
        }
    return wrong;
}

// A firmware that fills the RAM with a pattern and shows it.
std::vector<std::uint8_t> sendPattern(FirmwareCapture& fw) {
    fw.powerUp();
    fw.commands({0x21, 0xC8, 0x13, 0x20, 0x0C, 0x80, 0x40});
    std::vector<std::uint8_t> ram(504);
    for (int i = 0; i < 504; ++i) ram[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + (i >> 3));
    for (std::uint8_t b : ram) fw.data(b);
    return ram;
}

TEST(SigrokDecoderFrames, EachFrameIsAPbmOfThePicture) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    FirmwareCapture fw(fast(false, false));
    const std::vector<std::uint8_t> ram = sendPattern(fw);
    fw.end(3000000);  // the pause that ends the frame
    // A last change, so that the capture lasts past the pause.
    fw.set(kSdin, 0);
    fw.wait(100);
    fw.set(kSdin, 1);
    std::string vcd = fw.vcd();
    vcd.erase(vcd.rfind('#'));  // the fixture's closing vector, which sigrok's reader refuses
    const std::string out = sigrokFrames(vcd, "frames");
    ASSERT_GE(out.size(), kPbmSize) << out;
    ASSERT_EQ(out.size() % kPbmSize, 0u) << out.size();
    const std::string last = out.substr(out.size() - kPbmSize);
    ASSERT_EQ(last.substr(0, kPbmHeader.size()), kPbmHeader);
    EXPECT_EQ(wrongPixels(last, ram), 0);
}

// A capture that ends before the traffic pauses for a frame: its last
// picture comes when the decode ends, as replay shows it at the capture's
// end, and the frames are those replay counts.
TEST(SigrokDecoderFrames, TheLastPictureComesAtTheEndWithoutAPause) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    FirmwareCapture fw(fast(false, false));
    const std::vector<std::uint8_t> ram = sendPattern(fw);
    fw.end(100000);  // 0.1 ms after the last byte, far from a frame's pause
    std::string vcd = fw.vcd();
    vcd.erase(vcd.rfind("b101"));  // the closing vector, which sigrok refuses; its time stays
    const Replayed r = replayText(vcd);
    ASSERT_EQ(r.error, "");
    const std::string out = sigrokFrames(vcd, "unpaused");
    ASSERT_EQ(out.size() % kPbmSize, 0u) << out.size();
    EXPECT_EQ(out.size() / kPbmSize, r.counts.frames);
    ASSERT_GE(out.size(), kPbmSize);
    const std::string last = out.substr(out.size() - kPbmSize);
    ASSERT_EQ(last.substr(0, kPbmHeader.size()), kPbmHeader);
    EXPECT_EQ(wrongPixels(last, ram), 0);
}

// Bytes the controller loses: each is counted once, by replay and by the
// decoder alike, wherever it ends (a full byte while RES is low, a part of
// one that SCE or RES or the capture's end cuts off). A cut by the supply
// is not the firmware's and counts nowhere.
struct LostBytes {
    const char* name;
    void (*traffic)(FirmwareCapture&);
    std::uint64_t inReset;  // bytes clocked while RES was low
    std::uint64_t cut;      // bytes cut short by SCE or RES
};

// Supplied and reset, SCE low, RES held low from here on.
void holdInReset(FirmwareCapture& fw) {
    fw.powerUp();
    fw.commands({0x21, 0xC8, 0x20, 0x0C});
    fw.set(kRes, 0);
    fw.wait(1000);
    fw.set(kSce, 0);
    fw.wait(500);
}

const LostBytes kLostBytes[] = {
    {"TwoBytesWhileResLow",
     [](FirmwareCapture& fw) {
         holdInReset(fw);
         fw.clockBits(0xA5, 8);
         fw.clockBits(0x5A, 8);
         fw.set(kRes, 1);
         fw.end();
     },
     2, 0},
    {"TwelveEdgesThenResRises",
     [](FirmwareCapture& fw) {
         holdInReset(fw);
         fw.clockBits(0xA5, 8);
         fw.clockBits(0x5A, 4);
         fw.set(kRes, 1);
         fw.end();
     },
     2, 0},
    {"FiveEdgesThenSceRises",
     [](FirmwareCapture& fw) {
         holdInReset(fw);
         fw.clockBits(0xA5, 5);
         fw.wait(500);
         fw.set(kSce, 1);
         fw.wait(1000);
         fw.set(kRes, 1);
         fw.end();
     },
     1, 0},
    {"ThreeEdgesAtTheCapturesEnd",
     [](FirmwareCapture& fw) {
         holdInReset(fw);
         fw.clockBits(0xA5, 3);
         fw.wait(1000);
     },
     1, 0},
    {"ResLowFromSupplyOn",
     [](FirmwareCapture& fw) {
         fw.set(kVdd, 1);  // SCE and RES low with the supply
         fw.wait(1000);
         fw.clockBits(0x21, 8);
         fw.wait(1000);
         fw.set(kRes, 1);
         fw.end();
     },
     1, 0},
    {"ByteCutBySce",
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.commands({0x21, 0xC8, 0x20, 0x0C});
         fw.clockBits(0xFF, 3);
         fw.wait(500);
         fw.set(kSce, 1);
         fw.end();
     },
     0, 1},
    {"ByteCutByResThenAByteInReset",
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.commands({0x21, 0xC8, 0x20, 0x0C});
         fw.clockBits(0xFF, 3);
         fw.wait(500);
         fw.set(kRes, 0);
         fw.wait(500);
         fw.clockBits(0x0C, 8);
         fw.set(kRes, 1);
         fw.end();
     },
     1, 1},
    {"BitsLeftAtTheCapturesEnd",
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.commands({0x21, 0xC8, 0x20, 0x0C});
         fw.clockBits(0xFF, 3);
         fw.wait(1000);
     },
     0, 0},
    {"ByteCutBySupply",
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.commands({0x21, 0xC8, 0x20, 0x0C});
         fw.clockBits(0xFF, 3);
         fw.wait(500);
         fw.set(kVdd, 0);
         fw.end();
     },
     0, 0},
};

class SigrokLostBytes : public ::testing::TestWithParam<LostBytes> {};

TEST_P(SigrokLostBytes, CountedOnceAsReplayCountsThem) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    const LostBytes& c = GetParam();
    FirmwareCapture fw(fast(false, false));
    c.traffic(fw);
    std::string vcd = fw.vcd();
    // The fixture's closing vector, which sigrok's reader refuses; its time
    // stamp stays, so that both read the capture to the same end.
    vcd.erase(vcd.rfind("b101"));
    const Replayed r = replayText(vcd);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.findings.entry(FindingKind::InReset).count, c.inReset) << r.findings.report(0);
    EXPECT_EQ(r.findings.entry(FindingKind::ByteCut).count, c.cut) << r.findings.report(0);
    const std::vector<std::string> marks = sigrokCommands(vcd, std::string("lost") + c.name, true, "warnings");
    const auto count = [&marks](const std::string& start) {
        return static_cast<std::uint64_t>(std::count_if(marks.begin(), marks.end(), [&start](const std::string& m) {
            return m.rfind(start, 0) == 0;
        }));
    };
    EXPECT_EQ(count("byte while RES was low"), c.inReset) << ::testing::PrintToString(marks);
    EXPECT_EQ(count("Byte cut short"), c.cut) << ::testing::PrintToString(marks);
}

INSTANTIATE_TEST_SUITE_P(Cases, SigrokLostBytes, ::testing::ValuesIn(kLostBytes),
                         [](const auto& row) { return std::string(row.param.name); });

// The findings the decoder can give, by the first words of its warnings.
struct DecoderWarning {
    const char* starts;
    FindingKind kind;
};
const DecoderWarning kDecoderWarnings[] = {
    {"before the first reset", FindingKind::BeforeReset},
    {"byte while RES was low", FindingKind::InReset},
    {"Byte cut short", FindingKind::ByteCut},
    {"SCLK faster than 4 MHz", FindingKind::ClockFast},
    {"a basic-set command sent with H = 1", FindingKind::WrongSet},
    {"an extended-set command sent with H = 0", FindingKind::WrongSet},
    {"no instruction has this code", FindingKind::Undefined},
    {"DB1 must be 0", FindingKind::DisplayDb1},
    {"X > 83", FindingKind::AddressRange},
    {"Y > 5", FindingKind::AddressRange},
    {"no RAM at this address", FindingKind::AddressRange},
    {"data while powered down", FindingKind::DataPowerDown},
};

class SigrokJudgement : public ::testing::TestWithParam<CapturedFirmware> {};

// Every firmware under every capture condition: of the findings the
// decoder can give, it gives those replay gives, no more (a coarse
// capture's cut bytes, a mid-stream start are the capture's, not the
// firmware's) and no fewer.
TEST_P(SigrokJudgement, TheDecoderFindsWhatReplayFinds) {
    VITROLUX_NEED_TOOL("sigrok-cli");
    const CapturedFirmware& c = GetParam();
    const Capture cap = capture(c.fw, c.cond);
    std::string vcd = cap.vcd;
    vcd.erase(vcd.rfind("b101"));  // the closing vector, which sigrok refuses; its time stays
    const Replayed r = replayText(vcd, cap.map);
    ASSERT_EQ(r.error, "");
    std::set<FindingKind> expected;
    for (const DecoderWarning& w : kDecoderWarnings)
        if (r.findings.entry(w.kind).count != 0) expected.insert(w.kind);

    const std::string path = testing::testPath(caseName(c) + ".vcd");
    std::ofstream(path, std::ios::binary) << vcd;
    std::string channels = "sclk=SCLK:sdin=SDIN:dc=DC";
    if (c.cond != kSceTied) channels += ":sce=SCE";
    if (c.cond != kFourChannels) channels += ":res=RES";
    if (c.cond != kFourChannels && c.cond != kNoVdd) channels += ":vdd=VDD";
    // sigrok takes a dump's time unit as its sample period: a 1 MHz
    // capture in 1 ns units is read at the analyser's own rate.
    const std::string input = c.cond == k1MHz ? "vcd:downsample=1000" : "vcd";
    const std::string out = commandOutput(std::string("SIGROKDECODE_DIR='") + VITROLUX_DECODER_DIR + "' sigrok-cli -i '" +
                                          path + "' -I " + input + " -P pcd8544:" + channels +
                                          " -A pcd8544=warnings 2>&1");
    std::set<FindingKind> found;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string prefix = "pcd8544-1: ";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        line.erase(0, prefix.size());
        bool known = false;
        for (const DecoderWarning& w : kDecoderWarnings)
            if (line.rfind(w.starts, 0) == 0) found.insert(w.kind), known = true;
        EXPECT_TRUE(known) << line;
    }
    EXPECT_EQ(found, expected) << r.findings.report(1000000) << out.substr(0, 2000);
}

// 24 MHz has a test of its own: its 1 ps time stamps would make sigrok read
// a million samples per microsecond.
INSTANTIATE_TEST_SUITE_P(FirmwareByCapture, SigrokJudgement,
                         ::testing::ValuesIn(everyFirmwareUnder({kExact, k1MHz, kFourChannels, kNoVdd, kMidStream,
                                                                  kSceTied})),
                         [](const auto& row) { return caseName(row.param); });

INSTANTIATE_TEST_SUITE_P(Captures, SigrokDecoder, ::testing::ValuesIn(kTraffic),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux::testing
