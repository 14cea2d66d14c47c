// What --strict judges: data-sheet rules only. Clean firmware in the styles
// people use passes whatever its contrast; the glass's judgement is a note
// that names the presets the picture would be clean on; a timing value on
// its limit keeps it; byte findings count bytes.
#include <gtest/gtest.h>

#include <string>

#include "firmware_capture.h"
#include "pcd8544/glass_presets.h"
#include "pcd8544/lcd_glass.h"

namespace vitrolux::testing {
namespace {

// A picture set pixel by pixel: a diagonal and a block.
void somePixels(FirmwareCapture& fw) {
    fw.commands({0x80, 0x40});
    for (int i = 0; i < 84; ++i) fw.data(static_cast<std::uint8_t>(i % 9 == 0 ? 0xFF : 1u << (i % 8)));
}

struct InitCase {
    const char* name;
    std::vector<std::uint8_t> init;  // the firmware's start, ending in display normal
    std::uint8_t vop, bs;
    bool noPicture;       // on our default glass
    const char* cleanOn;  // the presets whose picture is clean, "" for none
};

// Starts in the styles of the firmware people run; the contrast is theirs.
//
// The presets each is clean on, worked out by hand from the data sheet and
// the glass's documented numbers: VLCD = 3.06 V + 0.06 V * Vop; bias 1/a
// with a = (7 - BS) + 4; over the 48 rows an on pixel sees
// VLCD/a * sqrt((a^2 + 47) / 48) and an off pixel
// VLCD/a * sqrt(((a - 2)^2 + 47) / 48); darkness is 10 % at Vth and 90 % at
// 1.12 Vth on a logistic curve; clean is on >= 85 %, off <= 15 %. Presets'
// Vth: very-sensitive (Très sensible) 0.97, sensitive (Sensible) 1.06,
// medium (Moyen) 1.15, vitrolux 1.23, insensitive (Peu sensible) 1.39 V.
//   Vop 48, a 7: on 1.200 V, off 1.039 V; Sensible on 93 %, off 5 %;
//     Très sensible's off 60 %, Moyen's on 35 %.
//   Vop 50, a 7: on 1.224 V, off 1.060 V; Sensible on 97 %, off 10 %;
//     Très sensible's off 77 %, Moyen's on 54 %.
//   Vop 63, a 8: on 1.300 V, off 1.124 V; Moyen on 93 %, off 5 %;
//     Sensible's off 51 %, Vitrolux's on 47 %.
//   Vop 30, a 8: on 0.924 V, below every preset's Vth: none.
const InitCase kInits[] = {
    // The most common hobby start: extended set, Vop 48, TC 0, bias 4.
    {"CommonHobbyStart", {0x21, 0xB0, 0x04, 0x14, 0x20, 0x0C}, 48, 4, true, "sensitive"},
    // A display library's contrast 50 on bias 4, set after display normal.
    {"LibraryContrastLater", {0x21, 0x14, 0x20, 0x0C, 0x21, 0x80 | 50, 0x20}, 50, 4, true, "sensitive"},
    // A Python library's start with its bias 3 and Vop 63.
    {"PythonStyleBias3", {0x21, 0x13, 0x06, 0x80 | 63, 0x20, 0x0C}, 63, 3, true, "medium"},
    // Vop 30 at bias 3, which no module shows: the glass stays clear, so
    // its picture never changes, and it is noted all the same.
    {"Vop30Bias3", {0x21, 0x80 | 30, 0x13, 0x20, 0x0C}, 30, 3, true, ""},
    // Our own start.
    {"OurOwnStart", {0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C}, 72, 3, false, "vitrolux"},
};

class CleanFirmware : public ::testing::TestWithParam<InitCase> {};

TEST_P(CleanFirmware, HasNoFindingAndTheGlassIsANote) {
    const InitCase& c = GetParam();
    for (bool csPerByte : {false, true}) {
        FirmwareStyle style;
        style.csPerByte = csPerByte;
        FirmwareCapture fw(style);
        fw.powerUp();
        for (std::uint8_t b : c.init) fw.command(b);
        somePixels(fw);
        fw.end();
        const Replayed r = replayText(fw.vcd(), "", true);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.end.registers.Vop, c.vop);
        ASSERT_EQ(r.end.registers.BS, c.bs);
        EXPECT_EQ(r.findings.total(), 0u) << r.findings.report(0);
        const ReplayFindings::Entry& note = r.findings.noteEntry(NoteKind::GlassNoPicture);
        EXPECT_EQ(note.count, c.noPicture ? 1u : 0u) << r.findings.report(0);
        if (!c.noPicture) continue;
        // It names the presets the picture is clean on and says that
        // modules vary.
        const std::string presets = c.cleanOn;
        const std::string expected = presets.empty() ? "clean on none of the glass presets" : "clean on the presets " + presets;
        EXPECT_NE(note.detail.find(expected), std::string::npos) << note.detail;
        EXPECT_NE(note.detail.find("real modules vary"), std::string::npos);
        const std::string report = r.findings.report(0);
        EXPECT_EQ(report.rfind("note: glass: Vop " + std::to_string(c.vop), 0), 0u) << report;
        // The log has it where it happened.
        int inLog = 0;
        for (const std::string& line : r.log) inLog += line.rfind("note: glass:", 0) == 0;
        EXPECT_EQ(inLog, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, CleanFirmware, ::testing::ValuesIn(kInits),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GlassNote, EachDisplayStateIsJudgedOnceThePreferredGlassDecides) {
    FirmwareCapture fw;
    fw.powerUp();
    fw.commands({0x21, 0xB0, 0x04, 0x14, 0x20, 0x0C});  // Vop 48, bias 4
    somePixels(fw);
    fw.end();
    fw.commands({0x21, 0x80 | 30, 0x20});  // another state without a picture
    fw.end();
    fw.commands({0x21, 0x80 | 72, 0x13, 0x20});  // clean
    fw.end();
    Replayed r = replayText(fw.vcd());
    EXPECT_EQ(r.findings.noteEntry(NoteKind::GlassNoPicture).count, 2u);
    EXPECT_EQ(r.findings.total(), 0u);
    // On a preset that shows Vop 48 at bias 4, Vop 30 is noted first (and
    // Vop 72 at bias 3 darkens its background).
    std::size_t sensible = glassPresets().size();
    for (std::size_t i = 0; i < glassPresets().size(); ++i)
        if (std::string(glassPresets()[i].name) == "Sensible") sensible = i;
    ASSERT_LT(sensible, glassPresets().size());
    Pcd8544Registers r48;
    r48.Vop = 48;
    r48.BS = 4;
    ASSERT_TRUE(cleanPicture(glassLevels(r48, glassPresets()[sensible].vth)));
    r = replayText(fw.vcd(), "", false, glassPresets()[sensible].vth);
    EXPECT_EQ(r.findings.noteEntry(NoteKind::GlassNoPicture).count, 2u);
    EXPECT_EQ(r.findings.noteEntry(NoteKind::GlassNoPicture).detail.rfind("Vop 30 ", 0), 0u);
    EXPECT_NE(r.findings.noteEntry(NoteKind::GlassNoPicture).detail.find("the sensitive glass"), std::string::npos);
}

// Exact time stamps (1 ns, no sampling): a value on its limit keeps it and
// nothing is left undecided; one nanosecond under it is found.
struct LimitCase {
    const char* name;
    FindingKind kind;
    void (*onLimit)(FirmwareStyle&);
};

const LimitCase kLimits[] = {
    {"Cycle250ns", FindingKind::ClockFast, [](FirmwareStyle& s) { s.highNs = s.lowNs = 125, s.sdinLeadNs = 100; }},
    {"High100ns", FindingKind::ClockHigh, [](FirmwareStyle& s) { s.highNs = 100, s.lowNs = 150, s.sdinLeadNs = 100; }},
    {"Low100ns", FindingKind::ClockLow, [](FirmwareStyle& s) { s.highNs = 150, s.lowNs = 100, s.sdinLeadNs = 100; }},
    {"SdinSetup100ns", FindingKind::SdinSetup, [](FirmwareStyle& s) { s.sdinLeadNs = 100; }},
    {"SceSetup60ns", FindingKind::SceSetup, [](FirmwareStyle& s) { s.sceLeadNs = 60; }},
    // Clock idling high: SCE rises while SCLK is still high, tH2 after the
    // rising edge that took the last bit.
    {"SceHold100ns", FindingKind::SceHold,
     [](FirmwareStyle& s) { s.mode3 = true, s.highNs = 100, s.lowNs = 150, s.sdinLeadNs = 100, s.sceLagNs = 0; }},
    {"SceHigh100ns", FindingKind::SceHigh, [](FirmwareStyle& s) { s.csPerByte = true, s.sceGapNs = 100; }},
};

// The same style with the limit's interval one nanosecond shorter.
FirmwareStyle underLimit(const LimitCase& c) {
    FirmwareStyle s;
    c.onLimit(s);
    switch (c.kind) {
    case FindingKind::ClockFast: --s.lowNs; break;
    case FindingKind::ClockHigh: --s.highNs, ++s.lowNs; break;
    case FindingKind::ClockLow: --s.lowNs, ++s.highNs; break;
    case FindingKind::SdinSetup: --s.sdinLeadNs; break;
    case FindingKind::SceSetup: --s.sceLeadNs; break;
    case FindingKind::SceHold: --s.highNs, ++s.lowNs; break;  // the last high phase is the hold
    case FindingKind::SceHigh: --s.sceGapNs; break;
    default: break;
    }
    return s;
}

class TimingLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TimingLimit, OnTheLimitKeepsItAndOneNanosecondUnderBreaksIt) {
    const LimitCase& c = GetParam();
    FirmwareStyle on;
    c.onLimit(on);
    for (const bool under : {false, true}) {
        FirmwareCapture fw(under ? underLimit(c) : on);
        fw.powerUp();
        fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C});
        somePixels(fw);
        fw.end();
        const Replayed r = replayText(fw.vcd());
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.findings.entry(c.kind).count != 0, under) << r.findings.report(0);
        if (!under) {
            EXPECT_EQ(r.findings.total(), 0u) << r.findings.report(0);
        }
        for (int k = 0; k < kFindingKinds; ++k)
            EXPECT_EQ(r.findings.undecidedCount(static_cast<FindingKind>(k)), 0u) << findingTitle(static_cast<FindingKind>(k));
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, TimingLimit, ::testing::ValuesIn(kLimits),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TimingLimit, SampledCapturesLeaveOnlyWhatTheStepHidesUndecided) {
    // 10 MHz sampling: every interval known to 100 ns. A 300 ns phase keeps
    // a 100 ns limit whatever was hidden; the SCE set-up of 100 ns against
    // 60 ns cannot be told.
    FirmwareStyle s;
    s.sampleNs = 100;
    s.highNs = s.lowNs = 300;
    s.sdinLeadNs = 200;
    s.sceLeadNs = 100;
    s.sceLagNs = 300;
    FirmwareCapture fw(s);
    fw.powerUp();
    fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C});
    fw.end();
    const Replayed r = replayText(fw.vcd());
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.findings.total(), 0u) << r.findings.report(100000000);
    EXPECT_GT(r.findings.undecidedCount(FindingKind::SceSetup), 0u);
    EXPECT_EQ(r.findings.undecidedCount(FindingKind::ClockHigh), 0u);
    EXPECT_EQ(r.findings.undecidedCount(FindingKind::ClockFast), 0u);
}

TEST(ByteFindings, CountBytesOfDataAndCommandsAlike) {
    FirmwareCapture fw;
    fw.set(kSce, 1);
    fw.set(kRes, 1);
    fw.set(kVdd, 1);  // no reset: everything below comes before one
    fw.wait(1000000);
    fw.commands({0x21, 0xC8, 0x20, 0x0C, 0x80, 0x40});
    for (int i = 0; i < 504; ++i) fw.data(0x0F);
    fw.end();
    const Replayed r = replayText(fw.vcd());
    EXPECT_EQ(r.findings.entry(FindingKind::BeforeReset).count, 510u);
    EXPECT_NE(r.findings.report(0).find("510 bytes"), std::string::npos) << r.findings.report(0);
}

}  // namespace
}  // namespace vitrolux::testing
