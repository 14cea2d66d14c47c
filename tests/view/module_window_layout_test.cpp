// Where the module window goes on common screens, with its real sizes:
// beside the main window at its designed place, never over it, in the
// biggest layout that fits.
#include <gtest/gtest.h>

#include <memory>

#include "window/virtual_device.h"
#include "view/window_placement.h"
#include "pcd8544/virtual_module.h"
#include "view/app_settings.h"
#include "view/glass_settings_panel.h"
#include "view/lcd_glass_view.h"
#include "view/virtual_module_window.h"

namespace vitrolux {
namespace {

struct ScreenCase {
    const char* name;
    QSize screen;
    QMargins frame;  // the window manager's, or none
    int scale;       // expected glass scale
    bool panelBeside;
};

// By name, not by bytes (the padding is uninitialised).
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ModuleWindowLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ModuleWindowLayout, BesideTheBenchWithoutCoveringIt) {
    const ScreenCase c = GetParam();
    AppSettings().clear();
    VirtualModule module;
    VirtualModuleWindow window(module, 1);
    const QRect screen(QPoint(0, 0), c.screen);
    const QRect mainFrame(175, 118, 695, 577);
    const WindowPlan plan = planModuleWindow(window, screen, mainFrame, c.frame);
    EXPECT_TRUE(plan.free);
    EXPECT_TRUE(screen.contains(plan.frame)) << plan.frame.x() << "," << plan.frame.y() << " "
                                             << plan.frame.width() << "x" << plan.frame.height();
    EXPECT_FALSE(plan.frame.intersects(mainFrame));
    EXPECT_EQ(plan.layout.glassScale, c.scale);
    EXPECT_EQ(plan.layout.panelBeside, c.panelBeside);

    // Laid out so, the window's parts get at least what they ask for.
    window.arrange(plan.layout.glassScale, plan.layout.panelBeside
                                               ? VirtualModuleWindow::Arrangement::PanelBeside
                                               : VirtualModuleWindow::Arrangement::PanelBelow);
    window.resize(plan.frame.size().shrunkBy(c.frame));
    window.show();
    EXPECT_EQ(window.glass().scale(), c.scale);
    EXPECT_GE(window.glass().scale(), LcdGlassView::kMinScale);
    // The glass's readouts beside the glass where there is room, else under it.
    const QRect glass(window.glass().mapTo(&window, QPoint(0, 0)), window.glass().size());
    const QWidget& settings = window.glassSettings();
    const QPoint at = settings.mapTo(&window, QPoint(0, 0));
    if (c.panelBeside)
        EXPECT_GT(at.x(), glass.right());
    else
        EXPECT_GT(at.y(), glass.bottom());
    window.hide();
}

const QMargins kNoFrame;
const QMargins kOpenbox(1, 21, 1, 5);

INSTANTIATE_TEST_SUITE_P(
    Table, ModuleWindowLayout,
    ::testing::Values(ScreenCase{"Laptop1280x800", {1280, 800}, kNoFrame, 4, false},
                      ScreenCase{"Laptop1280x800Framed", {1280, 800}, kOpenbox, 4, false},
                      ScreenCase{"Laptop1366x768", {1366, 768}, kNoFrame, 5, false},
                      ScreenCase{"Laptop1366x768Framed", {1366, 768}, kOpenbox, 5, false},
                      ScreenCase{"Desk1280x1024", {1280, 1024}, kNoFrame, 4, false},
                      // 1920 x 1080 at a 1.5 scale: 1280 x 720 in logical pixels.
                      ScreenCase{"Scaled1920x1080", {1280, 720}, kNoFrame, 4, false},
                      ScreenCase{"Desk1920x1080", {1920, 1080}, kNoFrame, 5, true},
                      ScreenCase{"Desk1920x1080Framed", {1920, 1080}, kOpenbox, 5, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Scaled screens, in logical pixels: wherever the bench fits, the module
// window lies wholly on the screen beside it, its glass at 3 device pixels
// or more per module pixel.
struct ScaledCase {
    const char* name;
    QSize screen;  // logical
    double ratio;
};

void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.name; }

class ScaledScreens : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledScreens, WhollyOnScreenAndOffTheBench) {
    const ScaledCase c = GetParam();
    VirtualModule module;
    VirtualModuleWindow window(module, 1);
    const QRect screen(QPoint(0, 0), c.screen);
    const QRect bench(175, 100, 695, 577);
    ASSERT_TRUE(screen.contains(bench));
    const WindowPlan plan = planModuleWindow(window, screen, bench, kOpenbox, c.ratio);
    EXPECT_TRUE(plan.free);
    EXPECT_TRUE(screen.contains(plan.frame));
    EXPECT_FALSE(plan.frame.intersects(bench));
    EXPECT_GE(plan.layout.glassScale * c.ratio, 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScaledScreens,
    ::testing::Values(ScaledCase{"Full1920x1080At1_5", {1280, 720}, 1.5},
                      ScaledCase{"Wqhd2560x1440At2", {1280, 720}, 2.0},
                      ScaledCase{"Wqhd2560x1440At1_5", {1706, 960}, 1.5},
                      ScaledCase{"Uhd3840x2160At2", {1920, 1080}, 2.0}),
    [](const auto& test) { return std::string(test.param.name); });

// Too small a screen for any layout: the smallest, on the screen, as far
// from the bench as it goes.
TEST(ModuleWindowLayoutFallback, SmallestLayoutInsideTheScreen) {
    VirtualModule module;
    VirtualModuleWindow window(module, 1);
    const QRect screen(0, 0, 1024, 768);
    const QRect mainFrame(175, 118, 695, 577);
    const WindowPlan plan = planModuleWindow(window, screen, mainFrame, QMargins());
    EXPECT_FALSE(plan.free);
    EXPECT_EQ(plan.layout.glassScale, LcdGlassView::kMinScale);
    EXPECT_TRUE(screen.contains(plan.frame));
    EXPECT_EQ(plan.frame.right(), screen.right());
}

}  // namespace
}  // namespace vitrolux
