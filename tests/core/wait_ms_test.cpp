// The busy wait on the millisecond counter, with a scripted counter.
#include <gtest/gtest.h>

#include "lcdlink/tick_source.h"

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

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitMs,
    ::testing::Values(WaitCase{1000, 1, 0, 2, 1},              // two reads, no more
                      WaitCase{1000, 1, 500, 501, 500},
                      WaitCase{1000, 7, 500, 73, 504},          // coarse counter
                      WaitCase{0xFFFFFF00u, 1, 500, 501, 500},  // wraps during the wait
                      WaitCase{0xFFFFFFFFu, 1, 1, 2, 1},
                      WaitCase{0xFFFFFE0Cu, 250, 500, 3, 500}));

}  // namespace
}  // namespace vitrolux
