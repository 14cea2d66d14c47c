#include "view/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace vitrolux {
namespace {

struct PlacementCase {
    const char* name;
    QRect screen;
    QRect mainFrame;
    QSize size;
    QPoint expected;
};

class WindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, BesideTheMainWindowAndOnScreen) {
    const PlacementCase& c = GetParam();
    const QPoint at = placeBeside(c.screen, c.mainFrame, c.size);
    EXPECT_EQ(at, c.expected);
    EXPECT_TRUE(c.screen.contains(QRect(at, c.size)));
}

const QRect kMain(175, 118, 695, 577);

INSTANTIATE_TEST_SUITE_P(
    Table, WindowPlacement,
    ::testing::Values(
        PlacementCase{"RightWhenWide", {0, 0, 1920, 1080}, kMain, {667, 468}, {878, 118}},
        PlacementCase{"LeftWhenOnlyThereIsRoom", {0, 0, 1600, 1200}, QRect(900, 100, 695, 577),
                      {667, 468}, {225, 100}},
        PlacementCase{"BelowWhenTall", {0, 0, 1280, 1300}, kMain, {667, 468}, {175, 703}},
        PlacementCase{"ClampedWhenNothingFits", {0, 0, 1280, 1024}, kMain, {667, 468}, {613, 118}}),
    [](const auto& row) { return std::string(row.param.name); });

// A second module window keeps clear of the bench and of the first one.
struct TakenCase {
    const char* name;
    QRect screen;
    std::vector<QRect> taken;  // the bench first
    QSize size;
    std::optional<QPoint> expected;
};

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

class FreePlace : public ::testing::TestWithParam<TakenCase> {};

TEST_P(FreePlace, CoversNoneOfTheTakenFrames) {
    const TakenCase& c = GetParam();
    const auto at = freePlace(c.screen, c.taken, c.size);
    EXPECT_EQ(at, c.expected);
    if (!at) return;
    const QRect frame(*at, c.size);
    EXPECT_TRUE(c.screen.contains(frame));
    for (const QRect& t : c.taken) EXPECT_FALSE(frame.intersects(t));
}

const QRect kBench1920(40, 40, 695, 577);
const QRect kLpt1Window(743, 40, 667, 700);  // right of the bench

INSTANTIATE_TEST_SUITE_P(
    Table, FreePlace,
    ::testing::Values(
        // The bench's right is taken: the next free place beside it is below.
        TakenCase{"BelowTheBench", {0, 0, 1920, 1080}, {kBench1920, kLpt1Window}, {600, 400},
                  QPoint{40, 625}},
        // Too tall below: to the right of the first module window.
        TakenCase{"BesideTheFirstWindow", {0, 0, 1920, 1080}, {kBench1920, kLpt1Window},
                  {500, 500}, QPoint{1418, 40}},
        TakenCase{"NowhereOnASmallScreen", {0, 0, 1280, 800}, {QRect(0, 0, 695, 577),
                  QRect(703, 0, 577, 800)}, {500, 400}, std::nullopt},
        // Scaled 1920 x 1080 (1.5): the glass at 2 fits beside the bench.
        TakenCase{"ScaledScreen", {0, 0, 1280, 720}, {QRect(175, 71, 695, 577)}, {400, 690},
                  QPoint{878, 30}}),
    [](const auto& test) { return std::string(test.param.name); });

// A remembered frame comes back inside the screen, frame included; where it
// would then cover the bench, it is placed afresh instead.
struct RestoreCase {
    const char* name;
    QRect kept;
    QRect screen;
    std::optional<QRect> expected;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class Restore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(Restore, ClampedToTheScreenOrPlacedAfresh) {
    const RestoreCase& c = GetParam();
    const QRect bench(0, 0, 695, 577);
    EXPECT_EQ(restoredFrame(c.kept, c.screen, std::span<const QRect>(&bench, 1)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Restore,
    ::testing::Values(
        RestoreCase{"KeptWhereItFits", {703, 0, 500, 700}, {0, 0, 1280, 800}, QRect(703, 0, 500, 700)},
        // Saved on 1280 x 800, opened on 1366 x 768: 3 px below, brought up.
        RestoreCase{"BroughtUpOnAShorterScreen", {870, 118, 374, 653}, {0, 0, 1366, 768},
                    QRect(870, 115, 374, 653)},
        RestoreCase{"ShrunkWhenTallerThanTheScreen", {710, 20, 500, 900}, {0, 0, 1280, 800},
                    QRect(710, 0, 500, 800)},
        RestoreCase{"OverTheBenchOnceClamped", {1000, 0, 600, 600}, {0, 0, 1280, 800}, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// At 1.5, 67 + 653 logical pixels end at device pixel 1081 of 1080 once
// rounded: a fractional scale keeps the last logical pixel clear.
TEST(UsableScreen, FractionalScalesKeepTheLastPixelClear) {
    const QRect screen(0, 0, 1280, 720);
    EXPECT_EQ(usableScreen(screen, 1.0), screen);
    EXPECT_EQ(usableScreen(screen, 2.0), screen);
    EXPECT_EQ(usableScreen(screen, 1.5), QRect(0, 0, 1279, 719));
}

TEST(GlassLayouts, BesideFirstThenBelowDownToTheLeast) {
    EXPECT_EQ(glassLayouts(5, 3), (std::vector<WindowLayout>{
                                      {5, true}, {4, true}, {5, false}, {4, false}, {3, false}}));
    EXPECT_EQ(glassLayouts(3, 2), (std::vector<WindowLayout>{{3, false}, {2, false}}));
}

}  // namespace
}  // namespace vitrolux

namespace vitrolux {
namespace {

// Two ports on 1920 x 1080: the first window, alone, took the biggest
// layout; with the second, both take one that fits side by side.
TEST(PairPlacement, BothBesideTheBenchInTheFirstLayoutThatFitsTwice) {
    const QRect screen(0, 0, 1920, 1080);
    const QRect bench(175, 118, 695, 577);
    const auto sizeFor = [](const WindowLayout& l) {
        return l.panelBeside ? QSize(829, 620) : QSize(458, 722);
    };
    const std::vector<WindowLayout> layouts{{5, true}, {5, false}};
    const PairPlan pair = planPair(screen, bench, layouts, sizeFor, sizeFor);
    ASSERT_TRUE(pair.free);
    EXPECT_EQ(pair.first.layout, (WindowLayout{5, false}));
    for (const QRect& f : {pair.first.frame, pair.second.frame}) {
        EXPECT_TRUE(screen.contains(f));
        EXPECT_FALSE(f.intersects(bench));
    }
    EXPECT_FALSE(pair.first.frame.intersects(pair.second.frame));
    // On 1280 x 800 two never fit beside the bench.
    EXPECT_FALSE(planPair(QRect(0, 0, 1280, 800), QRect(175, 118, 695, 577), layouts, sizeFor,
                          sizeFor)
                     .free);
}

// Nowhere free: never over the bench, and over the other window as little
// as the screen allows.
TEST(PairPlacement, LeastCoveringKeepsOffTheBench) {
    const QRect screen(0, 0, 1280, 800);
    const QRect bench(0, 0, 695, 577);
    const QRect first(703, 0, 377, 700);
    const QRect taken[] = {bench, first};
    const auto at = leastCovering(screen, taken, QSize(377, 700));
    ASSERT_TRUE(at.has_value());
    const QRect frame(*at, QSize(377, 700));
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_FALSE(frame.intersects(bench));
    EXPECT_EQ(frame.right(), screen.right());  // as far from the first as it goes
}

}  // namespace
}  // namespace vitrolux
