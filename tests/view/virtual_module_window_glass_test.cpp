// The virtual module's glass in its window: the glass presets, whole-step
// scaling, and the settings, place and size remembered for the next module.
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QScreen>
#include <QTest>

#include <initializer_list>

#include "lcdlink/frame_upload.h"
#include "pcd8544/glass_presets.h"
#include "view/glass_settings_panel.h"
#include "view/lcd_glass_view.h"
#include "virtual_window_fixture.h"

namespace vitrolux::testing {
namespace {

// Vop 40 at bias 1/7, as a common Arduino library sets it: nearly blank on
// our glass, clean on the most sensitive one.
TEST_F(VirtualWindowTest, GlassPresetsChangeThePicture) {
    ASSERT_TRUE(Open_Port(bench, 1));
    powerOn();
    for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0x80 | 40, 0x14, 0x20}) command(c);
    LcdRam frame{};
    frame[0] = 0x01;  // pixel (0, 0)
    Upload_Frame(bench.lines, frame);
    VirtualModuleWindow& w = *window();
    w.poll();
    const QRgb clear = glassColour(0);
    const auto darkness = [&](QPoint p) { return qGray(clear) - qGray(w.glass().image().pixel(p)); };
    EXPECT_LT(darkness({0, 0}), 10);

    QComboBox* presets = w.glassSettings().presetBox();
    presets->setFocus();
    for (int i = presets->currentIndex(); i > 0; --i) QTest::keyClick(presets, Qt::Key_Up);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Très sensible (Vop 40 à 1/7)"));
    EXPECT_DOUBLE_EQ(w.glassSettings().threshold(), glassPresets()[0].vth);
    EXPECT_GT(darkness({0, 0}), 100);
    EXPECT_LT(darkness({1, 0}), 20);

    // A free value between presets.
    w.glassSettings().thresholdBox()->setValue(1.30);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Libre"));
    EXPECT_LT(darkness({0, 0}), 10);
}

TEST_F(VirtualWindowTest, GlassSettingPlaceAndSizeAreRemembered) {
    ASSERT_TRUE(Open_Port(bench, 1));
    VirtualModuleWindow* first = window();
    first->glassSettings().thresholdBox()->setValue(glassPresets()[1].vth);
    first->arrange(4, VirtualModuleWindow::Arrangement::PanelBeside);
    // Where the (hidden) bench would not be covered, inside the screen.
    form->hide();
    const QRect screen = form->screen()->availableGeometry();
    first->setGeometry(screen.left() + 20, screen.top() + 30, screen.width() - 60,
                       screen.height() - 80);
    const QRect kept = first->geometry();
    first->hide();

    replaceModule();
    VirtualModuleWindow* second = newestWindow();
    ASSERT_NE(second, first);
    EXPECT_DOUBLE_EQ(second->glassSettings().threshold(), glassPresets()[1].vth);
    EXPECT_EQ(second->glassSettings().presetBox()->currentIndex(), 1);
    EXPECT_EQ(second->geometry(), kept);
    EXPECT_EQ(second->arrangement(), VirtualModuleWindow::Arrangement::PanelBeside);
}

// Resized, the glass takes the largest whole scale that fits and draws each
// LCD pixel as a sharp square.
TEST_F(VirtualWindowTest, GlassScalesInWholeStepsSharply) {
    ASSERT_TRUE(Open_Port(bench, 1));
    powerOn();
    LcdRam frame{};
    frame[0] = 0x05;  // pixels (0, 0) and (0, 2)
    Upload_Frame(bench.lines, frame);
    VirtualModuleWindow& w = *window();
    w.poll();
    w.arrange(3, VirtualModuleWindow::Arrangement::PanelBelow);
    w.resize(w.sizeHint());
    const int small = w.glass().scale();
    w.resize(w.width() + 3 * kColumns, w.height() + 3 * kRows);
    QCoreApplication::processEvents();
    const int large = w.glass().scale();
    EXPECT_GT(large, small);
    const QRect r = w.glass().glassRect();
    EXPECT_EQ(r.width(), kColumns * large);
    EXPECT_EQ(r.height(), kRows * large);

    const QImage shot = const_cast<LcdGlassView&>(w.glass()).grab().toImage();
    const QRgb dark = shot.pixel(r.topLeft());
    const QRgb clear = shot.pixel(r.topLeft() + QPoint(0, large));  // pixel (0, 1)
    EXPECT_NE(dark, clear);
    for (int dy = 0; dy < large; ++dy)
        for (int dx = 0; dx < large; ++dx) {
            ASSERT_EQ(shot.pixel(r.topLeft() + QPoint(dx, dy)), dark) << dx << "," << dy;
            ASSERT_EQ(shot.pixel(r.topLeft() + QPoint(dx, large + dy)), clear);
            ASSERT_EQ(shot.pixel(r.topLeft() + QPoint(dx, 2 * large + dy)), dark);
        }
}

}  // namespace
}  // namespace vitrolux::testing
