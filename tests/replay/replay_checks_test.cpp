// Each data-sheet check: a capture that breaks the rule finds it, once per
// kind with its first time and count; the same firmware keeping the rule
// finds nothing.
#include <gtest/gtest.h>

#include <functional>

#include "firmware_capture.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// A firmware that keeps every rule: clean start, init, a few data bytes.
void cleanTraffic(FirmwareCapture& fw) {
    // Commands sent before any data; the same sequence is used for every clean case.
    fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C, 0x80, 0x40});
    // Six data bytes, 0x00 up to 0x55 in steps of 0x11.
    for (int i = 0; i < 6; ++i) fw.data(static_cast<std::uint8_t>(0x11 * i));
}

// A case breaks its rule one of two ways: through a non-default style run by standard, or through
// its own traffic run with the default style.
struct CheckCase {
    const char* name;
    FindingKind kind;
    FirmwareStyle style;                          // the style that breaks it
    std::function<void(FirmwareCapture&)> bad;    // traffic that breaks it
};

// Starts from the default style and applies change, so a row names only the fields that break its
// rule.
FirmwareStyle styled(std::function<void(FirmwareStyle&)> change) {
    FirmwareStyle s;
    change(s);
    return s;
}

// Power-up, clean traffic and end: the control when the style is default, and the traffic for
// every row whose style does the breaking.
void standard(FirmwareCapture& fw) {
    fw.powerUp();
    cleanTraffic(fw);
    fw.end();
}

const CheckCase kChecks[] = {
    {"BeforeReset", FindingKind::BeforeReset, {},
     [](FirmwareCapture& fw) {
         fw.set(kSce, 1);
         fw.set(kRes, 1);
         // VDD rises while RES is already high, and a command goes out before the first RES pulse.
         fw.set(kVdd, 1);  // supply with RES already high: no reset
         fw.wait(1000000);
         fw.command(0x21);
         fw.set(kRes, 0);
         fw.wait(1000);
         fw.set(kRes, 1);
         cleanTraffic(fw);
         fw.end();
     }},
    {"LateReset", FindingKind::LateReset, {},
     [](FirmwareCapture& fw) {
         fw.set(kSce, 1);
         fw.set(kRes, 1);
         fw.set(kVdd, 1);
         // RES is pulsed only 50 ms after VDD rose (wait counts nanoseconds: 1000000 is 1 ms).
         fw.wait(50000000);  // 50 ms
         fw.set(kRes, 0);
         fw.wait(1000);
         fw.set(kRes, 1);
         cleanTraffic(fw);
         fw.end();
     }},
    {"ResetPulse", FindingKind::ResetPulse, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.set(kRes, 0);
         // A RES low pulse of only 50 ns.
         fw.wait(50);
         fw.set(kRes, 1);
         cleanTraffic(fw);
         fw.end();
     }},
    {"ByteCutBySce", FindingKind::ByteCut, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         fw.set(kSce, 0);
         fw.wait(500);
         // Only five of eight bits are clocked before SCE rises, cutting the byte short.
         fw.clockBits(0xA5, 5);
         fw.wait(500);
         fw.set(kSce, 1);
         fw.wait(1000);
         cleanTraffic(fw);
         fw.end();
     }},
    {"ClockFast", FindingKind::ClockFast, styled([](FirmwareStyle& s) {
         // A 110 ns high and 110 ns low phase give a 220 ns clock period; the 105 ns SDIN lead
         // stays under the 110 ns low phase.
         s.highNs = s.lowNs = 110;
         s.sdinLeadNs = 105;
     }),
     standard},
    {"ClockHigh", FindingKind::ClockHigh, styled([](FirmwareStyle& s) { s.highNs = 60; }), standard},
    {"ClockLow", FindingKind::ClockLow, styled([](FirmwareStyle& s) {
         s.lowNs = 60;
         // Only the low phase is shortened; the 30 ns SDIN lead stays under its 60 ns.
         s.sdinLeadNs = 30;
     }),
     standard},
    {"SceSetup", FindingKind::SceSetup, styled([](FirmwareStyle& s) { s.sceLeadNs = 20; }), standard},
    {"SceHold", FindingKind::SceHold, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         // The hold case depends entirely on sendEndingSceHigh with 30.
         fw.sendEndingSceHigh(0x0C, 30);
         fw.end();
     }},
    {"SceHigh", FindingKind::SceHigh, styled([](FirmwareStyle& s) {
         // SCE is raised after every byte, and the gap before it falls again is only 40 ns.
         s.csPerByte = true;
         s.sceGapNs = 40;
     }),
     standard},
    {"SdinSetup", FindingKind::SdinSetup, styled([](FirmwareStyle& s) { s.sdinLeadNs = 40; }), standard},
    {"SdinHold", FindingKind::SdinHold, styled([](FirmwareStyle& s) { s.sdinLeadNs = 950; }), standard},
    {"DcSetup", FindingKind::DcSetup, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         // D/C rises 50 ns before the eighth edge of a data byte.
         fw.command(0x40);
         // 450 + 50 = 500 ns of low phase before the eighth rising edge, with the D/C change
         // placed at 50 ns.
         fw.clockBits(0xFF, 7);
         fw.wait(450);
         fw.set(kDc, 1);
         fw.wait(50);
         fw.set(kSclk, 1);
         fw.wait(500);
         fw.set(kSclk, 0);
         fw.end();
     }},
    {"DcHold", FindingKind::DcHold, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         // D/C falls 30 ns after the eighth edge of a data byte.
         fw.clockBits(0x3C, 7);
         fw.wait(500);
         fw.set(kSclk, 1);
         // 30 + 470 = 500 ns of high phase, with the D/C change placed 30 ns in.
         fw.wait(30);
         fw.set(kDc, 0);
         fw.wait(470);
         fw.set(kSclk, 0);
         fw.end();
     }},
    {"WrongSet", FindingKind::WrongSet, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         fw.command(0x14);  // bias, but the basic set is in force
         fw.end();
     }},
    {"Undefined", FindingKind::Undefined, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         fw.command(0x01);
         fw.end();
     }},
    {"AddressX", FindingKind::AddressRange, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         // X 90 lies past the 84 columns, X 0 to 83.
         fw.command(0x80 | 90);
         fw.end();
     }},
    {"AddressY", FindingKind::AddressRange, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         // A data byte follows, so the Y address is used as well as set.
         fw.command(sheet::kSetYPastRam);
         fw.data(0xFF);
         fw.end();
     }},
    {"DisplayDb1", FindingKind::DisplayDb1, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         fw.command(0x0E);
         fw.end();
     }},
    {"DataPowerDown", FindingKind::DataPowerDown, {},
     [](FirmwareCapture& fw) {
         fw.powerUp();
         cleanTraffic(fw);
         fw.command(0x24);
         fw.data(0x55);
         fw.end();
     }},
};

class DataSheetCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DataSheetCheck, BrokenRuleIsFoundOnceWithItsFirstTime) {
    const CheckCase& c = GetParam();
    FirmwareCapture fw(c.style);
    c.bad(fw);
    // Decodes the capture from memory; a non-empty error means it was never checked.
    const Replayed r = replayText(fw.vcd());
    ASSERT_EQ(r.error, "");
    const ReplayFindings::Entry& e = r.findings.entry(c.kind);
    EXPECT_GE(e.count, 1u) << r.findings.report(1000000);
    // The time of the first case, in femtoseconds; after powerUp it can't be zero.
    EXPECT_GT(e.firstFs, 0u);
    EXPECT_FALSE(e.detail.empty());
    const std::string report = r.findings.report(1000000);
    const std::string title = findingTitle(c.kind);
    // One line for the kind, however often it happened.
    EXPECT_EQ(report.find(title), report.rfind(title)) << report;
    // The unit follows the kind and the count: one case gives "1 byte" or "1 time", three give "3
    // bytes" or "3 times".
    const char* unit = countsBytes(c.kind) ? (e.count == 1 ? " byte" : " bytes") : (e.count == 1 ? " time" : " times");
    EXPECT_NE(report.find(std::to_string(e.count) + unit), std::string::npos) << report;
}

// The same firmware keeping every rule: no kind is found, none undecided.
TEST(DataSheetChecks, FirmwareKeepingTheRulesFindsNothing) {
    FirmwareCapture fw;
    standard(fw);
    const Replayed r = replayText(fw.vcd());
    ASSERT_EQ(r.error, "");
    // The control for every row: no case found and none left undecided.
    EXPECT_EQ(r.findings.total(), 0u) << r.findings.report(1000000);
    for (const CheckCase& c : kChecks) {
        EXPECT_EQ(r.findings.entry(c.kind).count, 0u) << c.name;
        EXPECT_EQ(r.findings.undecidedCount(c.kind), 0u) << c.name;
    }
}

// Each test is named after its row's name.
INSTANTIATE_TEST_SUITE_P(Rules, DataSheetCheck, ::testing::ValuesIn(kChecks),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DataSheetChecks, CountsEveryCaseAndKeepsTheFirst) {
    FirmwareCapture fw;
    fw.powerUp();
    cleanTraffic(fw);
    // Three wrong-set commands; the 3000 ns wait separates the first from the other two, yet all
    // three go to one entry.
    fw.command(0x14);
    fw.wait(3000);
    fw.command(0x15);
    fw.command(0x16);
    fw.end();
    const Replayed r = replayText(fw.vcd());
    const ReplayFindings::Entry& e = r.findings.entry(FindingKind::WrongSet);
    EXPECT_EQ(e.count, 3u);
    // The detail describes the first case (0x14), not a later one.
    EXPECT_NE(e.detail.find("Bias system 4"), std::string::npos) << e.detail;
}

}  // namespace
}  // namespace vitrolux::testing
