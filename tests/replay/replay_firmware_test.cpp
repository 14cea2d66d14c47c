// Captures of other firmware, written as their logic analysers would save
// them, replay to the RAM and registers that the firmware meant.
#include <gtest/gtest.h>

#include "firmware_capture.h"
#include "model/picture.h"

namespace vitrolux::testing {
namespace {

// A picture set pixel by pixel: a frame, a diagonal and a filled block.
LcdRam expectedRam() {
    Picture p;
    for (int x = 0; x < kColumns; ++x) p.Pixel_Grid[cellIndex(x, 0)] = p.Pixel_Grid[cellIndex(x, kRows - 1)] = 1;
    for (int y = 0; y < kRows; ++y) p.Pixel_Grid[cellIndex(0, y)] = p.Pixel_Grid[cellIndex(kColumns - 1, y)] = 1;
    for (int i = 0; i < kRows; ++i) p.Pixel_Grid[cellIndex(i + 10, i)] = 1;
    for (int x = 60; x < 70; ++x)
        for (int y = 20; y < 27; ++y) p.Pixel_Grid[cellIndex(x, y)] = 1;
    Pack_Pixel_Grid(p);
    return p.LCD_Ram;
}

// Another firmware's start: bias 4, Vop 63, TC 0, vertical addressing,
// inverse video; the picture column by column.
void otherFirmware(FirmwareCapture& fw, bool powerUp = true) {
    if (powerUp) fw.powerUp();
    fw.commands({0x21, 0x14, 0x80 | 63, 0x04, 0x22, 0x0D, 0x80, 0x40});
    const LcdRam ram = expectedRam();
    for (int x = 0; x < kColumns; ++x)
        for (int bank = 0; bank < kBanks; ++bank) fw.data(ram[bank * kColumns + x]);
    fw.end();
}

struct StyleCase {
    const char* name;
    FirmwareStyle style;
    std::string map;
};

FirmwareStyle with(void (*change)(FirmwareStyle&)) {
    FirmwareStyle s;
    change(s);
    return s;
}

class ForeignFirmware : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ForeignFirmware, ReplaysToTheRamAndRegistersItMeant) {
    const StyleCase& c = GetParam();
    FirmwareCapture fw(c.style);
    const bool hasRes = !c.style.names[kRes].empty() || c.map.find("RES=") != std::string::npos;
    otherFirmware(fw, true);
    const Replayed r = replayText(fw.vcd(), c.map);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.end.ram, expectedRam());
    EXPECT_TRUE(r.end.supplied);
    EXPECT_TRUE(r.end.defined);
    const Pcd8544Registers& regs = r.end.registers;
    EXPECT_TRUE(regs.V);
    EXPECT_FALSE(regs.H);
    EXPECT_FALSE(regs.PD);
    EXPECT_EQ(regs.Vop, 63);
    EXPECT_EQ(regs.BS, 4);
    EXPECT_EQ(displayMode(regs), DisplayMode::Inverse);
    EXPECT_EQ(r.counts.data, 504u);
    EXPECT_EQ(r.counts.commands, 8u);
    // Without RES or VDD the capture may begin anywhere: the controller is
    // taken as running, with no reset assumed.
    const bool hasVdd = !c.style.names[kVdd].empty() || c.map.find("VDD=") != std::string::npos;
    EXPECT_EQ(r.counts.resets, hasRes || hasVdd ? 1u : 0u) << (hasRes ? "the capture's reset" : "the assumed reset");
    EXPECT_EQ(r.findings.total(), 0u) << r.findings.report(1);
    ASSERT_FALSE(r.frames.empty());
    EXPECT_EQ(r.frames.back().ram, expectedRam());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ForeignFirmware,
    ::testing::Values(
        StyleCase{"ExactNanoseconds", FirmwareStyle{}, ""},
        StyleCase{"Mode3ClockIdlesHigh", with([](FirmwareStyle& s) { s.mode3 = true; }), ""},
        StyleCase{"ChipSelectRaisedBetweenBytes", with([](FirmwareStyle& s) { s.csPerByte = true; }), ""},
        StyleCase{"AliasesInOtherCaseWithoutSupply",
                  with([](FirmwareStyle& s) { s.names = {"sck", "MOSI", "Cs", "a0", "rst", ""}; }), ""},
        StyleCase{"NoResetNoSupplyLines",
                  with([](FirmwareStyle& s) { s.names = {"CLK", "DIN", "CE", "D_C", "", ""}; }), ""},
        StyleCase{"MappedAnalyserChannels",
                  with([](FirmwareStyle& s) { s.names = {"D0", "D1", "D2", "D3", "D4", "D5"}; }),
                  "SCLK=D0,SDIN=D1,SCE=D2,DC=D3,RES=D4,VDD=D5"},
        StyleCase{"NestedSimulatorScopes", with([](FirmwareStyle& s) { s.scope = "tb dut lcd_if"; }), ""},
        StyleCase{"CoarselySampled", with([](FirmwareStyle& s) {
                      // 4 MHz sampling of a 100 kHz clock.
                      s.sampleNs = 250;
                      s.highNs = s.lowNs = 5000;
                      s.sdinLeadNs = 2500;
                      s.sceLeadNs = s.sceLagNs = 5000;
                  }),
                  ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ForeignFirmwareNotes, SamplingTooCoarseForTheLimitsIsSaidNotFound) {
    FirmwareStyle s;
    s.sampleNs = 1000;  // 1 MHz: every interval known to +-1 us only
    s.highNs = s.lowNs = 4000;
    s.sdinLeadNs = 2000;
    s.sceLeadNs = s.sceLagNs = 1000;
    FirmwareCapture fw(s);
    otherFirmware(fw);
    const Replayed r = replayText(fw.vcd());
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.end.ram, expectedRam());
    EXPECT_EQ(r.findings.total(), 0u);
    EXPECT_GT(r.findings.undecidedCount(FindingKind::SceSetup), 0u);
    EXPECT_EQ(r.findings.undecidedCount(FindingKind::ClockHigh), 0u);  // 4 us phases: clearly kept
    EXPECT_NE(r.findings.report(1000000000).find("too coarse"), std::string::npos);
}

TEST(ForeignFirmwareNotes, UnknownLevelsReadLowAndAreCounted) {
    FirmwareCapture fw;
    otherFirmware(fw);
    std::string vcd = fw.vcd();
    // An analyser that saw SDIN floating before the first byte.
    const std::size_t body = vcd.find("$enddefinitions $end\n") + 21;
    vcd.insert(vcd.find('\n', body) + 1, "x\" z# \n");
    const Replayed r = replayText(vcd);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.unknownLevels, 2u);
    EXPECT_EQ(r.end.ram, expectedRam());
}

}  // namespace
}  // namespace vitrolux::testing

namespace vitrolux::testing {
namespace {

TEST(ReplayLog, SpeaksAsTheModuleWindowsLogFoldingWholeFrames) {
    FirmwareCapture fw;
    fw.powerUp();
    fw.commands({0x21, 0x80 | 72, 0x20, 0x0C});
    for (int bank = 0; bank < kBanks; ++bank) {  // a frame as Upload_Frame sends it
        fw.commands({0x80, static_cast<std::uint8_t>(0x40 | bank)});
        for (int x = 0; x < kColumns; ++x) fw.data(0x81);
    }
    fw.command(0x14);  // a wrong-set command after it
    fw.end();
    const Replayed r = replayText(fw.vcd(), "", true);
    ASSERT_EQ(r.error, "");
    const std::vector<std::string> expected = {
        "Supply on (registers and RAM undefined until a reset)",
        "Reset",
        // Each command with its byte, for a diff against the firmware.
        "0x21 Function set: PD 0, V 0, H 1",
        "0xC8 Vop 72 (VLCD 7.38 V)",
        "0x20 Function set: PD 0, V 0, H 0",
        "0x0C Display normal",
        "Frame: 504 data bytes",  // as the log words it, after these
        "0x14 Bias system 4 (1/7) — warning: an extended-set command sent with H = 0: ignored",
        // Bias 0 at Vop 72, judged once the traffic pauses: a note of the
        // glass, in its place in time.
        "note: glass: Vop 72 at bias 0 (1/11) shows no picture on the vitrolux glass",
    };
    ASSERT_EQ(r.log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.log[i].rfind(expected[i], 0), 0u) << r.log[i];
}

}  // namespace
}  // namespace vitrolux::testing
