// The judgement of a firmware must not depend on how its traffic was
// captured. Each firmware below, clean or faulty, sends a picture set pixel
// by pixel; each is replayed under the capture conditions people have
// (exact time stamps, 24 MHz, 1 MHz, four channels, no VDD, an analyser
// started mid-stream, SCE tied to ground), and each pair must give exactly
// the findings its row lists: none that the firmware did not cause, and the
// fault wherever the capture can show it. What a capture cannot decide is
// "not judged", and said.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "firmware_capture.h"
#include "pcd8544/glass_picture.h"
#include "traffic_cases.h"

namespace vitrolux::testing {
namespace {

using F = FindingKind;
using N = NoteKind;

struct TrafficCase {
    Fw fw;
    Cond cond;
    std::set<F> findings;    // exactly these
    std::set<F> notJudged;   // at least these
    std::set<N> notes;       // exactly these
};

// Every firmware under every condition. Where a capture cannot show a
// fault (no RES signal, a start after the reset) the row has no finding:
// what the capture lacks is said in its header and its "not judged".
const TrafficCase kCases[] = {
    {kClean, kExact, {}, {}, {}},
    {kClean, k24MHz, {}, {}, {}},
    {kClean, k1MHz, {}, {F::ByteCut, F::NoBytes}, {N::Coarse}},
    {kClean, kFourChannels, {}, {F::LateReset}, {N::MidStream}},
    {kClean, kNoVdd, {}, {F::LateReset}, {}},
    {kClean, kMidStream, {}, {F::LateReset, F::NoReset}, {N::MidStream, N::StartInsideByte}},
    {kClean, kSceTied, {}, {}, {}},

    {kResetDeleted, kExact, {F::NoReset, F::BeforeReset}, {}, {}},
    {kResetDeleted, k24MHz, {F::NoReset, F::BeforeReset}, {}, {}},
    // No byte whole at 1 MHz, so none before the reset either.
    {kResetDeleted, k1MHz, {}, {F::NoReset, F::NoBytes}, {N::Coarse}},
    {kResetDeleted, kFourChannels, {}, {F::LateReset}, {N::MidStream}},
    {kResetDeleted, kNoVdd, {}, {F::LateReset}, {}},
    {kResetDeleted, kMidStream, {}, {F::LateReset, F::NoReset}, {N::MidStream, N::StartInsideByte}},
    {kResetDeleted, kSceTied, {F::NoReset, F::BeforeReset}, {}, {}},

    {kResetTooShort, kExact, {F::ResetPulse}, {}, {}},
    // One 41.7 ns sample of RES low: under 100 ns whatever the sampling hid.
    {kResetTooShort, k24MHz, {F::ResetPulse}, {}, {}},
    {kResetTooShort, k1MHz, {}, {F::ResetPulse}, {N::Coarse}},
    {kResetTooShort, kFourChannels, {}, {F::LateReset}, {N::MidStream}},
    {kResetTooShort, kNoVdd, {}, {F::LateReset}, {}},
    {kResetTooShort, kMidStream, {}, {F::LateReset}, {N::MidStream, N::StartInsideByte}},
    {kResetTooShort, kSceTied, {F::ResetPulse}, {}, {}},

    {kResOnWrongPin, kExact, {F::ResetHeld, F::InReset}, {}, {}},
    {kResOnWrongPin, k24MHz, {F::ResetHeld, F::InReset}, {}, {}},
    {kResOnWrongPin, k1MHz, {F::ResetHeld, F::InReset}, {}, {N::Coarse}},
    {kResOnWrongPin, kFourChannels, {}, {F::LateReset}, {N::MidStream}},
    {kResOnWrongPin, kNoVdd, {F::InReset}, {F::LateReset, F::ResetHeld}, {}},
    {kResOnWrongPin, kMidStream, {F::InReset}, {F::LateReset, F::ResetHeld}, {}},
    {kResOnWrongPin, kSceTied, {F::ResetHeld, F::InReset}, {}, {}},

    {kDeadClock, kExact, {F::NoBytes}, {}, {}},
    {kDeadClock, k24MHz, {F::NoBytes}, {}, {}},
    {kDeadClock, k1MHz, {F::NoBytes}, {}, {N::Coarse}},
    {kDeadClock, kFourChannels, {F::NoBytes}, {F::LateReset}, {}},
    {kDeadClock, kNoVdd, {F::NoBytes}, {F::LateReset}, {}},
    {kDeadClock, kMidStream, {F::NoBytes}, {F::LateReset}, {}},
    {kDeadClock, kSceTied, {F::NoBytes}, {}, {}},

    {kNoChipEnable, kExact, {F::NoBytes}, {}, {}},
    {kNoChipEnable, k24MHz, {F::NoBytes}, {}, {}},
    {kNoChipEnable, k1MHz, {F::NoBytes}, {}, {N::Coarse}},
    {kNoChipEnable, kFourChannels, {F::NoBytes}, {F::LateReset}, {}},
    {kNoChipEnable, kNoVdd, {F::NoBytes}, {F::LateReset}, {}},
    {kNoChipEnable, kMidStream, {F::NoBytes}, {F::LateReset}, {}},
    // On a board that ties SCE low the chip enable the firmware forgot is
    // not needed.
    {kNoChipEnable, kSceTied, {}, {}, {}},
};

class TrafficCases : public ::testing::TestWithParam<TrafficCase> {};

TEST_P(TrafficCases, GiveTheFindingsOfTheFirmwareAndNoneOfTheCapture) {
    const TrafficCase& c = GetParam();
    const Capture cap = capture(c.fw, c.cond);
    const Replayed r = replayText(cap.vcd, cap.map);
    ASSERT_EQ(r.error, "");
    const std::string report = r.findings.report(1000000);
    std::set<F> found, undecided;
    for (int k = 0; k < kFindingKinds; ++k) {
        if (r.findings.entry(static_cast<F>(k)).count != 0) found.insert(static_cast<F>(k));
        if (r.findings.undecidedCount(static_cast<F>(k)) != 0) undecided.insert(static_cast<F>(k));
    }
    EXPECT_EQ(found, c.findings) << report;
    EXPECT_TRUE(std::includes(undecided.begin(), undecided.end(), c.notJudged.begin(), c.notJudged.end())) << report;
    std::set<N> notes;
    for (int k = 0; k < kNoteKinds; ++k)
        if (r.findings.noteEntry(static_cast<N>(k)).count != 0) notes.insert(static_cast<N>(k));
    EXPECT_EQ(notes, c.notes) << report;
    // A firmware that sent its picture right shows it, wherever the
    // capture can carry it.
    const bool sent = c.fw == kClean || (c.fw == kNoChipEnable && c.cond == kSceTied);
    if (sent && c.cond != k1MHz) {
        const RgbImage picture = drivenPicture(r.end);
        const std::vector<std::uint8_t> ram = ramFor(picturePixels());
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 84; ++x) {
                const bool dark = (ram[static_cast<std::size_t>((y / 8) * 84 + x)] >> (y % 8)) & 1;
                wrong += (picture.pixels[static_cast<std::size_t>(y * 84 + x)] == 0) != dark;
            }
        EXPECT_EQ(wrong, 0) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(FirmwareByCapture, TrafficCases, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return caseName({row.param.fw, row.param.cond}); });

// The byte counts that the findings give are those the firmware sent.
TEST(TrafficCounts, BytesClockedInResetAreCountedOneByOne) {
    const Capture cap = capture(kResOnWrongPin, kExact);
    const Replayed r = replayText(cap.vcd);
    EXPECT_EQ(r.findings.entry(F::InReset).count, kInit.size() + 2 + 504);
    EXPECT_NE(r.findings.report(0).find("finding: 512 bytes while RES was low: ignored by the controller"),
              std::string::npos)
        << r.findings.report(0);
    EXPECT_EQ(r.counts.commands + r.counts.data, 0u);
}

TEST(TrafficCounts, ADeadClockSaysWhichLineIsDead) {
    const Replayed dead = replayText(capture(kDeadClock, kExact).vcd);
    EXPECT_NE(dead.findings.entry(F::NoBytes).detail.find("SCE went low 512 times but SCLK never moved"),
              std::string::npos)
        << dead.findings.report(0);
    const Replayed disabled = replayText(capture(kNoChipEnable, kExact).vcd);
    EXPECT_NE(disabled.findings.entry(F::NoBytes).detail.find("SCLK rose 4096 times but SCE never went low"),
              std::string::npos)
        << disabled.findings.report(0);
}

}  // namespace
}  // namespace vitrolux::testing
