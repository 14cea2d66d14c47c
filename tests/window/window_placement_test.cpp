/*
 * Checks placeBeside against a table of screens, main-window frames and window sizes, each row
 * naming the expected point, and every result must also keep the whole window on screen.
 */
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace vitrolux {
namespace {

struct PlacementCase {
    const char* name;
    QRect screen;
    QRect mainFrame;
    QSize size;
    QPoint expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, BesideTheMainWindowAndOnScreen) {
    const PlacementCase& c = GetParam();
    const QPoint at = placeBeside(c.screen, c.mainFrame, c.size);
    EXPECT_EQ(at, c.expected);
    EXPECT_TRUE(c.screen.contains(QRect(at, c.size)));
}

// Exclusive right edge 870 and bottom 695, so a window placed right starts 8 pixels on at x 878,
// and one placed below at y 703.
const QRect kMain(175, 118, 695, 577);

// In the clamped row 878+667 passes 1280 and 703+468 passes 1024, so x falls back to 1280-667=613
// with y at the main top, 118.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        PlacementCase{"RightWhenWide", {0, 0, 1920, 1080}, kMain, {667, 468}, {878, 118}},
        PlacementCase{"LeftWhenOnlyThereIsRoom", {0, 0, 1600, 1200}, QRect(900, 100, 695, 577),
                      {667, 468}, {225, 100}},
        PlacementCase{"BelowWhenTall", {0, 0, 1280, 1300}, kMain, {667, 468}, {175, 703}},
        PlacementCase{"ClampedWhenNothingFits", {0, 0, 1280, 1024}, kMain, {667, 468}, {613, 118}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux
