// The busy wait on the millisecond counter, with scripted counters.
#include <gtest/gtest.h>

#include <cstdint>

#include "lcdlink/tick_source.h"
#include "case_name.h"

namespace vitrolux {
namespace {

// Starts at `start` and moves `step` ms at each read.
class ScriptedTicks : public TickSource {
public:
    ScriptedTicks(std::uint32_t start, std::uint32_t step) : now_(start), step_(step) {}
    std::uint32_t tickMs() override {
        ++reads;
        last = now_;
        now_ += step_;
        return last;
    }
    int reads = 0;
    std::uint32_t last = 0;

private:
    std::uint32_t now_;
    std::uint32_t step_;
};

struct WaitCase {
    std::uint32_t start, step, ms;
    int reads;             // counter reads until the wait ends
    std::uint32_t waited;  // last reading minus the first, modulo 2^32
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.ms << " ms from " << c.start << " by " << c.step;
}

class WaitMs : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitMs, EndsAtTheFirstReadingThatIsFarEnough) {
    const WaitCase c = GetParam();
    ScriptedTicks ticks(c.start, c.step);
    Wait_Ms(ticks, c.ms);
    EXPECT_EQ(ticks.reads, c.reads);
    EXPECT_EQ(static_cast<std::uint32_t>(ticks.last - c.start), c.waited);
}

// A wait of ms needs ms + 1 ticks: the first reading may come at the end of
// its millisecond.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitMs,
    ::testing::Values(WaitCase{1000, 1, 0, 2, 1},              // two reads, no more
                      WaitCase{1000, 1, 500, 502, 501},
                      WaitCase{1000, 7, 500, 73, 504},          // coarse counter
                      WaitCase{0xFFFFFF00u, 1, 500, 502, 501},  // wraps during the wait
                      WaitCase{0xFFFFFFFFu, 1, 1, 3, 2},
                      WaitCase{0xFFFFFE0Cu, 250, 500, 4, 750},
                      // the longest a 32-bit count can measure, not a wait of 0
                      WaitCase{5, 0x55555555u, 0xFFFFFFFFu, 4, 0xFFFFFFFFu}),
    ::vitrolux::testing::CaseName{});

// A clock that runs in microseconds behind a counter that shows whole
// milliseconds, truncated, as the system's does.
class MicrosecondsBehindTicks : public TickSource {
public:
    MicrosecondsBehindTicks(std::uint64_t startUs, std::uint32_t stepUs)
        : nowUs(startUs), stepUs_(stepUs) {}
    std::uint32_t tickMs() override {
        lastReadUs = nowUs;
        nowUs += stepUs_;
        return static_cast<std::uint32_t>(lastReadUs / 1000);
    }
    std::uint64_t nowUs;
    std::uint64_t lastReadUs = 0;

private:
    std::uint32_t stepUs_;
};

struct RealCase {
    std::uint64_t startUs;  // where in the millisecond the wait starts
    std::uint32_t ms;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << c.ms << " ms from " << c.startUs << " us";
}

class WaitMsRealTime : public ::testing::TestWithParam<RealCase> {};

TEST_P(WaitMsRealTime, LastsAtLeastItsLengthAndLessThanATickMore) {
    const RealCase c = GetParam();
    constexpr std::uint32_t kStepUs = 3;
    MicrosecondsBehindTicks ticks(c.startUs, kStepUs);
    const std::uint64_t startUs = ticks.nowUs;
    Wait_Ms(ticks, c.ms);
    const std::uint64_t lasted = ticks.lastReadUs - startUs;
    EXPECT_GE(lasted, std::uint64_t{c.ms} * 1000);
    EXPECT_LT(lasted, std::uint64_t{c.ms + 1} * 1000 + kStepUs);
}

// Where the 32-bit millisecond count wraps to 0.
constexpr std::uint64_t kCounterWrapUs = (std::uint64_t{1} << 32) * 1000;

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitMsRealTime,
    ::testing::Values(RealCase{1'000'999, 500},  // the last microsecond of a millisecond
                      RealCase{1'000'900, 500}, RealCase{1'000'500, 200},
                      RealCase{1'000'000, 200},  // at the start of one
                      RealCase{1'000'999, 1}, RealCase{123'456'777, 20},
                      RealCase{kCounterWrapUs - 100'001, 500},  // wraps during the wait
                      RealCase{kCounterWrapUs - 999, 1}), ::vitrolux::testing::CaseName{});

}  // namespace
}  // namespace vitrolux
