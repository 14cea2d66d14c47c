/*
 * Checks scrollIntervalMs against slider values. The expected interval comes from rounding the
 * value to a whole rate, with halves going to the even neighbour, then dividing 1000 by that rate
 * and dropping the remainder. Values that round to zero or below, NaN and infinity give no
 * interval.
 */
#include "scroll/scroll_speed.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vitrolux {
namespace {

struct SpeedCase {
    double value;
    std::optional<int> ms;
};
// Prints only the value, so a failing case is shown by its slider value.
std::ostream& operator<<(std::ostream& os, const SpeedCase& c) { return os << c.value; }

class SliderValue : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SliderValue, GivesInterval) {
    EXPECT_EQ(scrollIntervalMs(GetParam().value), GetParam().ms) << GetParam().value;
}

// Traced: 2.5 rounds to 2 and gives 1000 / 2 = 500, while 2.5000001 rounds to 3 and gives 333;
// 13.5 rounds to 14 and gives 71.
INSTANTIATE_TEST_SUITE_P(
    HalvesToEven, SliderValue,
    ::testing::Values(SpeedCase{1.0, 1000}, SpeedCase{1.4999999, 1000}, SpeedCase{1.5, 500},
                      SpeedCase{2.5, 500}, SpeedCase{2.5000001, 333}, SpeedCase{3.5, 250},
                      SpeedCase{12.5, 83}, SpeedCase{13.5, 71}, SpeedCase{24.5, 41},
                      SpeedCase{24.51, 40}, SpeedCase{25.0, 40}), ::vitrolux::testing::CaseName{});

// Values the slider's range never gives: no interval rather than a division
// by zero or a negative interval.
INSTANTIATE_TEST_SUITE_P(
    NoInterval, SliderValue,
    ::testing::Values(SpeedCase{0.0, std::nullopt}, SpeedCase{-0.0, std::nullopt},
                      SpeedCase{0.4, std::nullopt}, SpeedCase{0.5, std::nullopt},
                      SpeedCase{-3.0, std::nullopt},
                      SpeedCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                      SpeedCase{std::numeric_limits<double>::infinity(), std::nullopt}),
    ::vitrolux::testing::CaseName{});

TEST(ScrollInterval, EveryWholeStepRate) {
    const int ms[] = {1000, 500, 333, 250, 200, 166, 142, 125, 111, 100, 90, 83, 76,
                      71,   66,  62,  58,  55,  52,  50,  47,  45,  43,  41, 40};
    // Each entry is 1000 / n with the remainder dropped, e.g. n = 7 gives 142.
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(scrollIntervalMs(n), ms[n - 1]) << "n " << n;
}

}  // namespace
}  // namespace vitrolux
