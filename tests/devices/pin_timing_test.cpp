// The pin decoder's timing judge on hand-made timelines: one byte sent with
// every interval on its data-sheet limit keeps them all, and each interval
// one nanosecond past its limit breaks that limit and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pin_timing.h"

namespace vitrolux::emu {
namespace {

// The intervals of one byte, in ns; the defaults are the data sheet's
// limits (PCD8544, serial interface and reset timing).
struct Intervals {
    std::uint64_t resetAfterSupply = 30'000'000;  // tVHRL, at most
    std::uint64_t resetPulse = 100;               // tWL(RES)
    std::uint64_t sceHigh = 100;                  // tWH2
    std::uint64_t sceSetup = 60;                  // tSU2
    std::uint64_t period = 250;                   // Tcy
    std::uint64_t high = 100;                     // tWH1; low is the rest of the period
    std::uint64_t sdinSetup = 100;                // tSU4
    std::uint64_t sdinHold = 100;                 // tH4
    std::uint64_t dcSetup = 100;                  // tSU3
    std::uint64_t dcHold = 100;                   // tH3
    std::uint64_t sceHold = 100;                  // tH2
};

struct Event {
    std::uint64_t ns;
    std::uint8_t mask, level;
};

// Supply on with RES high, the reset pulse, SCE high then low, 0xAA (SDIN
// changes at every bit) with D/C raised before the eighth rising edge and
// lowered after it, SCE high again.
std::vector<Sample> byteTimeline(const Intervals& iv) {
    std::vector<Event> ev;
    auto at = [&ev](std::uint64_t ns, std::uint8_t mask, bool high) {
        ev.push_back({ns, mask, high ? mask : std::uint8_t{0}});
    };
    const std::uint64_t t0 = 1000;
    at(t0, line::VDD | line::RES, true);
    const std::uint64_t resLow = t0 + iv.resetAfterSupply;
    at(resLow, line::RES, false);
    at(resLow + iv.resetPulse, line::RES, true);
    const std::uint64_t sceUp = resLow + iv.resetPulse + 1000;
    at(sceUp, line::SCE, true);
    const std::uint64_t sceDown = sceUp + iv.sceHigh;
    at(sceDown, line::SCE, false);
    std::uint64_t rise = sceDown + iv.sceSetup;
    // Bit 0 is out before SCE falls; each next bit changes tH4 after the
    // rising edge that took the one before.
    at(rise - iv.sdinSetup, line::SDIN, true);
    for (int bit = 0; bit < 8; ++bit) {
        if (bit > 0) at(rise - iv.period + iv.sdinHold, line::SDIN, bit % 2 == 0);  // 0xAA
        if (bit == 7) at(rise - iv.dcSetup, line::DC, true);
        at(rise, line::SCLK, true);
        at(rise + iv.high, line::SCLK, false);
        if (bit == 7) {
            at(rise + iv.dcHold, line::DC, false);
            at(rise + iv.sceHold, line::SCE, true);
        }
        rise += iv.period;
    }
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) { return a.ns < b.ns; });
    Board board;
    for (const Event& e : ev) board.drive(e.mask, e.level, e.ns);
    return board.samples();
}

TEST(PinTiming, EveryIntervalOnItsLimitKeepsThem) {
    const PinTiming t = judgeTiming(byteTimeline({}));
    EXPECT_TRUE(t.kept()) << t.report();
}

struct OnePast {
    const char* symbol;
    std::uint64_t Intervals::*field;
    std::uint64_t value;
};

void PrintTo(const OnePast& c, std::ostream* os) { *os << c.symbol; }

class PinTimingBroken : public ::testing::TestWithParam<OnePast> {};

TEST_P(PinTimingBroken, NamesTheOneLimit) {
    Intervals iv;
    iv.*GetParam().field = GetParam().value;
    const PinTiming t = judgeTiming(byteTimeline(iv));
    ASSERT_GE(t.count, 1u);
    EXPECT_EQ(t.count, t.breaks.size()) << t.report();
    for (const TimingBreak& b : t.breaks)
        EXPECT_EQ(std::string(b.limit).rfind(GetParam().symbol, 0), 0u) << t.report();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PinTimingBroken,
    ::testing::Values(OnePast{"tVHRL", &Intervals::resetAfterSupply, 30'000'001},
                      OnePast{"tWL(RES)", &Intervals::resetPulse, 99},
                      OnePast{"tWH2", &Intervals::sceHigh, 99},
                      OnePast{"tSU2", &Intervals::sceSetup, 59},
                      OnePast{"Tcy", &Intervals::period, 249},
                      OnePast{"tWH1", &Intervals::high, 99},
                      OnePast{"tWL1", &Intervals::high, 151},
                      OnePast{"tSU4", &Intervals::sdinSetup, 99},
                      OnePast{"tH4", &Intervals::sdinHold, 99},
                      OnePast{"tSU3", &Intervals::dcSetup, 99},
                      OnePast{"tH3", &Intervals::dcHold, 99},
                      OnePast{"tH2", &Intervals::sceHold, 99}));

}  // namespace
}  // namespace vitrolux::emu
