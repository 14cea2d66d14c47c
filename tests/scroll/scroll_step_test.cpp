/*
 * Checks Scroll_Step, which moves every cell of a PixelGrid one place in a direction and wraps at
 * the edges, and scrollDirForButton, which maps joystick letters to those directions. Single-pixel
 * cases fix which way each direction moves, both at the edges and inside. Whole-grid cases with
 * random values check that each value lands exactly one cell on, and that kColumns or kRows steps
 * restore the grid. Unknown direction values must leave the grid as it was.
 */
#include "scroll/scroll_step.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <random>

namespace vitrolux {
namespace {

// A picture of distinct values, negative and beyond 0 and 1 included, so
// that any cell copied from the wrong place or cut to a bit shows.
PixelGrid distinctGrid() {
    PixelGrid g{};
    // A fixed seed, so every run and every test sees the same grid and a failure can be repeated.
    std::mt19937 rng(84 * 48);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    for (auto& cell : g) cell = any(rng);
    return g;
}

struct ScrollMoveCase {
    std::uint8_t dir;
    int fromX, fromY, toX, toY;
};
std::ostream& operator<<(std::ostream& os, const ScrollMoveCase& c) {
    return os << "dir " << int(c.dir) << " (" << c.fromX << "," << c.fromY << ")";
}

class SinglePixelStep : public ::testing::TestWithParam<ScrollMoveCase> {};

TEST_P(SinglePixelStep, MovesThePixelAndNothingElse) {
    const ScrollMoveCase c = GetParam();
    PixelGrid grid{};
    // One set cell on a zero grid: the comparison catches both where it lands and any other cell
    // that changes.
    grid[cellIndex(c.fromX, c.fromY)] = 1;
    Scroll_Step(grid, c.dir);
    PixelGrid expected{};
    expected[cellIndex(c.toX, c.toY)] = 1;
    EXPECT_EQ(grid, expected);
}

// Up takes (9, 0) to (9, 47), so up lowers y and wraps from the top row to the bottom; right takes
// column 83 back to 0.
INSTANTIATE_TEST_SUITE_P(
    EdgesAndInside, SinglePixelStep,
    ::testing::Values(ScrollMoveCase{kScrollRight, 83, 5, 0, 5}, ScrollMoveCase{kScrollRight, 10, 5, 11, 5},
                      ScrollMoveCase{kScrollLeft, 0, 7, 83, 7}, ScrollMoveCase{kScrollLeft, 40, 47, 39, 47},
                      ScrollMoveCase{kScrollUp, 9, 0, 9, 47}, ScrollMoveCase{kScrollUp, 83, 30, 83, 29},
                      ScrollMoveCase{kScrollDown, 20, 47, 20, 0}, ScrollMoveCase{kScrollDown, 0, 10, 0, 11}),
    ::vitrolux::testing::CaseName{});

struct Rotation {
    std::uint8_t dir;
    int dx, dy;    // where the content of cell (x, y) goes
    int period;    // steps that give back the picture
};
std::ostream& operator<<(std::ostream& os, const Rotation& r) {
    return os << "dir " << int(r.dir);
}

class WholeStep : public ::testing::TestWithParam<Rotation> {};

TEST_P(WholeStep, IsAnExactRotationOfWholeValues) {
    const Rotation r = GetParam();
    const PixelGrid before = distinctGrid();
    PixelGrid grid = before;
    Scroll_Step(grid, r.dir);
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            // kColumns is added before % so the left operand never goes negative; for x = 0 and dx
            // = -1 this gives kColumns - 1, the last column.
            const int tx = (x + r.dx + kColumns) % kColumns;
            const int ty = (y + r.dy + kRows) % kRows;
            // ASSERT stops at the first wrong cell instead of reporting every cell of a shifted
            // grid.
            ASSERT_EQ(grid[cellIndex(tx, ty)], before[cellIndex(x, y)])
                << "cell " << x << "," << y;
        }
}

TEST_P(WholeStep, FullTurnGivesBackThePicture) {
    const Rotation r = GetParam();
    const PixelGrid before = distinctGrid();
    PixelGrid grid = before;
    for (int i = 0; i < r.period - 1; ++i) Scroll_Step(grid, r.dir);
    // With distinct random values, a grid one step short of its period should differ; this catches
    // a step that does nothing, which would still pass the final check.
    EXPECT_NE(grid, before) << "one step short of a turn";
    Scroll_Step(grid, r.dir);
    EXPECT_EQ(grid, before);
}

INSTANTIATE_TEST_SUITE_P(FourDirections, WholeStep,
                         ::testing::Values(Rotation{kScrollRight, 1, 0, kColumns},
                                           Rotation{kScrollLeft, -1, 0, kColumns},
                                           Rotation{kScrollUp, 0, -1, kRows},
                                           Rotation{kScrollDown, 0, 1, kRows}),
    ::vitrolux::testing::CaseName{});

TEST(ScrollStep, UnknownDirectionLeavesThePicture) {
    const PixelGrid before = distinctGrid();
    // Both values are expected to be ignored; the grid is copied afresh for each, so one value's
    // effect cannot hide the other's.
    for (std::uint8_t dir : std::initializer_list<std::uint8_t>{4, 255}) {
        PixelGrid grid = before;
        Scroll_Step(grid, dir);
        EXPECT_EQ(grid, before) << "direction " << int(dir);
    }
}

struct ButtonCase {
    char letter;
    std::optional<std::uint8_t> dir;
};
std::ostream& operator<<(std::ostream& os, const ButtonCase& c) {
    // A NUL letter prints as '0' so the case still shows a visible character.
    return os << "letter " << (c.letter ? c.letter : '0');
}

class JoystickLetter : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(JoystickLetter, SelectsItsDirection) {
    EXPECT_EQ(scrollDirForButton(GetParam().letter), GetParam().dir);
}

// Only the upper-case F, D, B and H select a direction; their lower-case forms, other letters and
// NUL select none.
INSTANTIATE_TEST_SUITE_P(
    UpperCaseArrowsOnly, JoystickLetter,
    ::testing::Values(ButtonCase{'F', kScrollRight}, ButtonCase{'D', kScrollLeft},
                      ButtonCase{'B', kScrollUp}, ButtonCase{'H', kScrollDown},
                      ButtonCase{'f', std::nullopt}, ButtonCase{'d', std::nullopt},
                      ButtonCase{'b', std::nullopt}, ButtonCase{'h', std::nullopt},
                      ButtonCase{'A', std::nullopt}, ButtonCase{'E', std::nullopt},
                      ButtonCase{'e', std::nullopt}, ButtonCase{'I', std::nullopt},
                      ButtonCase{'\0', std::nullopt}), ::vitrolux::testing::CaseName{});

}  // namespace
}  // namespace vitrolux
