// Grey to dark and light: the threshold rule, Bayer's ordered patterns and
// the error diffusions' mean darkness.
#include <gtest/gtest.h>

#include <cstdint>

#include "convert/dither.h"
#include "files/bitmap_to_grid.h"
#include "case_name.h"

namespace vitrolux {
namespace {

LightImage flat(double light) {
    LightImage image;
    image.fill(light);
    return image;
}

double darkShare(const PixelGrid& grid) {
    int dark = 0;
    for (std::int32_t c : grid) dark += c != 0;
    return static_cast<double>(dark) / kCells;
}

// A flat 50 % grey gives the checkerboard of either Bayer matrix: the
// matrices' upper half of levels sits on the cells where x + y is odd.
TEST(Bayer, HalfGreyGivesTheCheckerboard) {
    for (Dither d : {Dither::Bayer4, Dither::Bayer8})
        for (double grey : {0.5, 128 / 255.0, 127 / 255.0}) {
            const PixelGrid grid = toneToGrid(flat(grey), {50, d, false});
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x)
                    ASSERT_EQ(grid[cellIndex(x, y)], (x + y) % 2) << x << "," << y << " grey " << grey;
        }
}

// Bayer's 4 x 4 matrix, row after row; a level of k / 16 darkens the cells
// whose index is at least 16 - k.
TEST(Bayer, FourByFourLevelsFollowTheMatrix) {
    constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int k = 0; k <= 16; ++k) {
        const PixelGrid grid = toneToGrid(flat(1.0 - k / 16.0), {50, Dither::Bayer4, false});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(grid[cellIndex(x, y)], kMatrix[y % 4][x % 4] >= 16 - k ? 1 : 0)
                    << "level " << k << " at " << x << "," << y;
    }
}

struct Ramp {
    double from, to;
};

class Diffusion : public ::testing::TestWithParam<std::tuple<Dither, Ramp>> {};

// The share of dark cells stays within 2 % of the ramp's mean darkness.
TEST_P(Diffusion, KeepsTheMeanDarknessOfARamp) {
    const auto [dither, ramp] = GetParam();
    LightImage light;
    double darkness = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const double l = ramp.from + (ramp.to - ramp.from) * x / (kColumns - 1);
            light[y * kColumns + x] = l;
            darkness += 1 - l;
        }
    darkness /= kCells;
    EXPECT_NEAR(darkShare(toneToGrid(light, {50, dither, false})), darkness, 0.02);
}

// Atkinson passes on only three quarters of each error, so on a part of
// the range its darkness drifts (up to 4 % on 0.4 to 0.9); over the whole
// ramp the drifts cancel.
INSTANTIATE_TEST_SUITE_P(FullRamps, Diffusion,
                         ::testing::Combine(::testing::Values(Dither::Floyd, Dither::Atkinson),
                                            ::testing::Values(Ramp{0, 1}, Ramp{1, 0})),
    ::vitrolux::testing::CaseName{});
INSTANTIATE_TEST_SUITE_P(PartRamps, Diffusion,
                         ::testing::Combine(::testing::Values(Dither::Floyd),
                                            ::testing::Values(Ramp{0.2, 0.6}, Ramp{0.4, 0.9},
                                                              Ramp{0.9, 0.1})),
    ::vitrolux::testing::CaseName{});

// Without dithering a pixel is dark exactly where its light is below the
// threshold; at 50 % that is the window's two-level rule for every colour.
TEST(Threshold, NoneIsTheThresholdRuleAndAtHalfTheWindowsRule) {
    for (double percent : {25.0, 50.0, 75.0}) {
        LightImage light;
        for (int i = 0; i < kCells; ++i) light[i] = (i % 101) / 100.0;
        const PixelGrid grid = toneToGrid(light, {percent, Dither::None, false});
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                ASSERT_EQ(grid[cellIndex(x, y)], light[y * kColumns + x] < percent / 100 ? 1 : 0);
    }
    for (std::uint32_t a : {0u, 1u, 128u, 254u, 255u})
        for (std::uint32_t v = 0; v < 256; ++v)
            for (std::uint32_t rgb : {v * 0x010101u, v << 16, v << 8, v, (v << 16) | 0xFFu}) {
                const std::uint32_t argb = a << 24 | rgb;
                ASSERT_EQ(lightOf(argb) < 0.5, becomesBlack(argb)) << std::hex << argb;
            }
}

TEST(Threshold, InvertSwapsEveryCell) {
    LightImage light;
    for (int i = 0; i < kCells; ++i) light[i] = (i % 7) / 6.0;
    const PixelGrid plain = toneToGrid(light, {50, Dither::Floyd, false});
    const PixelGrid inverted = toneToGrid(light, {50, Dither::Floyd, true});
    for (int i = 0; i < kCells; ++i) ASSERT_EQ(inverted[i], 1 - plain[i]);
}

}  // namespace
}  // namespace vitrolux
