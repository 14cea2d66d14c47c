// The data sheet's limits exactly on their boundary, with exact time stamps:
// a value on the limit keeps it, one nanosecond past it is a finding. Each
// row builds its own traffic around the one interval it times.
#include <gtest/gtest.h>

#include <functional>

#include "firmware_capture.h"

namespace vitrolux::testing {
namespace {

void init(FirmwareCapture& fw) { fw.commands({0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C}); }

struct BoundaryCase {
    const char* name;
    FindingKind kind;
    std::uint64_t limitNs;
    // Traffic whose timed interval is `ns`.
    std::function<void(FirmwareCapture&, std::uint64_t ns)> traffic;
    // +1: the limit is a maximum (past it breaks); -1: a minimum.
    int past = -1;
};

const BoundaryCase kBoundaries[] = {
    {"DcSetupTsu3", FindingKind::DcSetup, 100,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.powerUp();
         init(fw);
         fw.command(0x40);
         fw.clockBits(0xFF, 7);  // ends with SCLK low after the seventh bit
         fw.wait(500 - ns);
         fw.set(kDc, 1);  // D/C for the byte, `ns` before the eighth rise
         fw.wait(ns);
         fw.set(kSclk, 1);
         fw.wait(500);
         fw.set(kSclk, 0);
         fw.end();
     }},
    {"DcHoldTh3", FindingKind::DcHold, 100,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.powerUp();
         init(fw);
         fw.clockBits(0x0C, 7);  // display normal, its eighth bit 0 as SDIN stands
         fw.wait(500);
         fw.set(kSclk, 1);
         fw.wait(ns);
         fw.set(kDc, 1);  // moves `ns` after the eighth rise
         fw.wait(500 - ns);
         fw.set(kSclk, 0);
         fw.end();
     }},
    {"SdinHoldTh4", FindingKind::SdinHold, 100,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.powerUp();
         init(fw);
         fw.set(kSce, 0);
         fw.wait(500);
         fw.set(kSdin, 1);
         fw.wait(500);
         fw.set(kSclk, 1);
         fw.wait(ns);
         fw.set(kSdin, 0);  // `ns` after the rise that read it
         fw.wait(500 - ns);
         fw.set(kSclk, 0);
         fw.clockBits(0x00, 7);
         fw.end();
     }},
    {"SceHoldTh2", FindingKind::SceHold, 100,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.powerUp();
         init(fw);
         fw.sendEndingSceHigh(0x0C, ns);
         fw.end();
     }},
    {"ResetPulseTwlRes", FindingKind::ResetPulse, 100,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.powerUp();
         fw.set(kRes, 0);
         fw.wait(ns);
         fw.set(kRes, 1);
         fw.wait(1000);
         init(fw);
         fw.end();
     }},
    {"ResetPulseFromSupplyOn", FindingKind::ResetPulse, 100,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.set(kSce, 1);
         fw.set(kVdd, 1);  // RES low from supply-on
         fw.wait(ns);
         fw.set(kRes, 1);
         fw.wait(1000);
         init(fw);
         fw.end();
     }},
    {"ResetAfterSupplyTvhrl", FindingKind::LateReset, 30000000,
     [](FirmwareCapture& fw, std::uint64_t ns) {
         fw.set(kSce, 1);
         fw.set(kRes, 1);
         fw.set(kVdd, 1);
         fw.wait(ns);
         fw.set(kRes, 0);  // the reset `ns` after supply-on
         fw.wait(1000);
         fw.set(kRes, 1);
         fw.wait(1000);
         init(fw);
         fw.end();
     },
     +1},
};

class LimitBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(LimitBoundary, OnTheLimitKeepsItOneNanosecondPastBreaksIt) {
    const BoundaryCase& c = GetParam();
    FirmwareCapture on;
    c.traffic(on, c.limitNs);
    const Replayed keep = replayText(on.vcd());
    ASSERT_EQ(keep.error, "");
    EXPECT_EQ(keep.findings.total(), 0u) << keep.findings.report(0);
    EXPECT_EQ(keep.findings.undecidedCount(c.kind), 0u);

    FirmwareCapture past;
    c.traffic(past, c.past > 0 ? c.limitNs + 1 : c.limitNs - 1);
    const Replayed broken = replayText(past.vcd());
    ASSERT_EQ(broken.error, "");
    EXPECT_EQ(broken.findings.entry(c.kind).count, 1u) << broken.findings.report(0);
    EXPECT_EQ(broken.findings.total(), 1u) << broken.findings.report(0);
}

// tH2 runs from the rising edge that takes the last bit, as the data
// sheet's serial timing figure draws it: a falling edge after that rise
// may come as close to SCE rising as it likes.
TEST(SceHold, RunsFromTheLastRisingEdgeNotTheFallAfterIt) {
    for (const std::uint64_t fallToSce : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{20}}) {
        FirmwareCapture fw;
        fw.powerUp();
        init(fw);
        fw.clockBits(0x0C, 7);
        fw.wait(500);
        fw.set(kSclk, 1);
        fw.wait(100);
        fw.set(kSclk, 0);
        fw.wait(fallToSce);
        fw.set(kSce, 1);  // 100 + fallToSce ns after the last rise
        fw.end();
        const Replayed r = replayText(fw.vcd());
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.counts.commands, 7u);
        EXPECT_EQ(r.findings.total(), 0u) << fallToSce << ": " << r.findings.report(0);
    }
}

INSTANTIATE_TEST_SUITE_P(DataSheet, LimitBoundary, ::testing::ValuesIn(kBoundaries),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux::testing
