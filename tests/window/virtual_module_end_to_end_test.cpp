// The whole chain on a machine without a parallel port: LPT1 is the
// virtual module, and what the window sends reaches its RAM.
#include <QCheckBox>

#include "window/virtual_device.h"
#include "controls/led_button.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "view/lcd_glass_view.h"
#include "view/virtual_module_window.h"

namespace vitrolux::testing {
namespace {

TEST_F(FormTest, TransferReachesTheVirtualModuleOnLpt1) {
    installVirtualDevices(bench, CommandLine{}, 0);
    auto* module = dynamic_cast<VirtualModule*>(bench.VicLPT.device(1));
    ASSERT_NE(module, nullptr);
    form->FormActivate();
    ASSERT_TRUE(form->Sel_LPT1->isVisibleTo(form.get()));

    form->Sel_LPT1->click();
    ASSERT_TRUE(bench.portOpen());
    auto* window = form->findChild<VirtualModuleWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    clickCentre(form->LCD_on_off);  // power-on with its greeting
    ASSERT_TRUE(form->LCD_on_off->Down());
    EXPECT_EQ(module->ram(), bench.picture.LCD_Ram);

    clickCentre(form->Fill_LCD);  // the black pen is chosen at start
    LcdRam dark;
    dark.fill(0xFF);
    EXPECT_EQ(module->ram(), dark);

    // Edits of the grid, as mouse drawing makes them, are not sent...
    for (int x = 10; x < 40; ++x) bench.picture.Pixel_Grid[cellIndex(x, 20)] = 0;
    bench.picture.Pixel_Grid[cellIndex(83, 47)] = 0;
    EXPECT_EQ(module->ram(), dark);
    // ...until "Transfert LCD".
    clickCentre(form->Transfert_LCD);
    Picture expected;
    expected.Pixel_Grid = bench.picture.Pixel_Grid;
    Pack_Pixel_Grid(expected);
    EXPECT_EQ(module->ram(), expected.LCD_Ram);

    window->poll();
    const QImage& glass = window->glass().image();
    EXPECT_LT(qGray(glass.pixel(10, 19)), qGray(glass.pixel(10, 20)) - 60);
    EXPECT_EQ(glass.pixel(83, 47), glass.pixel(10, 20));
}

}  // namespace
}  // namespace vitrolux::testing
