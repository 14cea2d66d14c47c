/*
 * Checks the form's LCD on/off button with port 1 replaced by a device that logs its writes, and
 * the clock's waits, in order on one timeline. Without an open port a click springs back and
 * changes nothing; after openPort the first click enables the live controls, stops the scroll
 * timer, and sends supply, reset, initialisation and three frames; the next click cuts the lines
 * and keeps the picture. The fixture clears the timeline after opening, so only the button's
 * traffic is compared.
 */
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "link_timeline.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "controls/slider.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// Port 1 logs its writes, and the clock its waits, on one timeline.
class PowerTest : public FormTest {
protected:
    PowerTest() {
        // The clock and port 1 both write to the same timeline, so waits sit between writes in the
        // order they happened.
        bench.ticks = &clock;
        bench.VicLPT.setDevice(1, std::make_unique<TimelineDevice>(timeline));
    }
    void openPort() {
        Open_Port(bench, 1);
        // Opening writes to the port too; clearing afterwards leaves only what the button causes.
        timeline.events.clear();
    }
    // The controls that act on a powered module, enabled only while it is on.
    std::vector<QWidget*> liveModuleControls() const {
        return {form->Contraste, form->Memo1, form->Transfert_LCD, form->On_Off_Scroll,
                form->Control_Power};
    }
    // Reads the painted colour at a cell's centre, checking what is drawn and not only Pixel_Grid.
    QColor cellColour(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center());
    }

    Timeline timeline;
    TimelineTicks clock{timeline};
};

TEST_F(PowerTest, WithNoPortOpenTheButtonSpringsBackAndNothingChanges) {
    form->Timer1->start();
    bench.picture.Pixel_Grid[cellIndex(3, 3)] = 1;
    const PixelGrid grid = bench.picture.Pixel_Grid;

    clickCentre(form->LCD_on_off);

    EXPECT_FALSE(form->LCD_on_off->Down());
    EXPECT_EQ(form->LCD_on_off->shownCaption(), "LCD OFF");
    EXPECT_EQ(form->LCD_on_off->shownLedColour(), colors::clActiveCaption);
    for (QWidget* w : liveModuleControls()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // With no port the scroll timer keeps running, unlike a real power-on, which stops it.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(bench.picture.Pixel_Grid, grid);
    EXPECT_TRUE(timeline.events.empty());
}

TEST_F(PowerTest, PowerOnEnablesControlsPowersTheModuleAndShowsTheGreeting) {
    openPort();
    form->Timer1->start();
    form->On_Off_Scroll->setDown(true);
    form->On_Off_Scroll->setColLed(colors::clRed);
    form->Contraste->setValue(30);
    bench.picture.Pixel_Grid[cellIndex(50, 40)] = 1;  // drawn, never sent

    clickCentre(form->LCD_on_off);

    EXPECT_TRUE(form->LCD_on_off->Down());
    EXPECT_EQ(form->LCD_on_off->shownCaption(), "LCD ON");
    EXPECT_EQ(form->LCD_on_off->shownLedColour(), colors::clYellow);
    for (QWidget* w : liveModuleControls()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->On_Off_Scroll->Down());
    EXPECT_EQ(form->On_Off_Scroll->shownLedColour(), colors::clOlive);
    EXPECT_TRUE(form->Control_Power->Down());
    EXPECT_EQ(form->Control_Power->shownCaption(), "ON");
    EXPECT_EQ(form->Control_Power->shownLedColour(), colors::clYellow);
    EXPECT_EQ(form->Contraste->Value(), 30);

    // Supply, 500 ms, reset pulse of 200 ms each side; no wait after it.
    const std::vector<Event> head(timeline.events.begin(), timeline.events.begin() + 8);
    EXPECT_EQ(head, supplyAndResetFromLinesOff());
    EXPECT_EQ(timeline.waitCount(), 3);

    // Vop 72 whatever the slider shows, and no command beyond the six of
    // the initialisation and the address commands of three frames.
    const SerialDecode link = decodeAfterSupplyAndReset(timeline);
    std::vector<std::uint8_t> commands;
    int dataBytes = 0;
    for (const SerialByte& b : link.bytes) {
        if (b.data)
            ++dataBytes;
        else
            commands.push_back(b.value);
    }
    // The six initialisation bytes, then 0x80 and 0x40 | bank for each bank of each frame: 6 + 3 ×
    // 2 × kBanks commands in all.
    std::vector<std::uint8_t> expected = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C};
    for (int frame = 0; frame < 3; ++frame)
        for (int bank = 0; bank < kBanks; ++bank) {
            expected.push_back(0x80);
            expected.push_back(static_cast<std::uint8_t>(0x40 | bank));
        }
    EXPECT_EQ(commands, expected);
    // Each frame carries kRamBytes of data, and the last bytes on the link must equal the current
    // LCD_Ram.
    EXPECT_EQ(dataBytes, 3 * kRamBytes);
    const auto lastFrame = frameBytes(bench.picture.LCD_Ram);
    ASSERT_GE(link.bytes.size(), lastFrame.size());
    EXPECT_TRUE(std::equal(lastFrame.begin(), lastFrame.end(), link.bytes.end() - lastFrame.size()));

    // The grid shows the greeting, not the unsent pixel, and the cursor
    // cell at bank 3, column 0.
    EXPECT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting);
    EXPECT_EQ(bench.picture.Pixel_Grid[cellIndex(50, 40)], 0);
    EXPECT_EQ(cellColour(50, 40), colors::clSilver);
    EXPECT_EQ(cellColour(0, 0), colors::clSilver);
    EXPECT_EQ(cellColour(0, 1), colors::clBlack);  // the stem of P
    EXPECT_EQ(cellColour(0, 24), colors::clLime);
}

TEST_F(PowerTest, PowerOffCutsEveryLineSendsNoCommandAndKeepsThePicture) {
    openPort();
    clickCentre(form->LCD_on_off);
    // Scrolling, and the controller left in power-down by the user.
    form->Timer1->start();
    form->On_Off_Scroll->setDown(true);
    form->On_Off_Scroll->setColLed(colors::clRed);
    form->Control_Power->setDown(false);
    // A non-zero direction that power-off must reset to 0.
    bench.Scroll_Dir = 2;
    const Picture before = bench.picture;
    timeline.events.clear();

    clickCentre(form->LCD_on_off);

    // Power-off leaves exactly these two events on the timeline and no serial command.
    EXPECT_EQ(timeline.events, (std::vector<Event>{C(0x00), D(0x00)}));
    EXPECT_FALSE(form->LCD_on_off->Down());
    EXPECT_EQ(form->LCD_on_off->shownCaption(), "LCD OFF");
    EXPECT_EQ(form->LCD_on_off->shownLedColour(), colors::clActiveCaption);
    for (QWidget* w : liveModuleControls()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->On_Off_Scroll->Down());
    EXPECT_EQ(form->On_Off_Scroll->ColLed(), colors::clOlive);
    EXPECT_FALSE(form->Control_Power->Down());
    // ColLed keeps yellow while the shown colour is the disabled shade, so the stored colour
    // survives disabling.
    EXPECT_EQ(form->Control_Power->ColLed(), colors::clYellow);
    EXPECT_EQ(form->Control_Power->shownLedColour(), colors::clLedDisabled);
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 1);
    EXPECT_EQ(bench.picture.Cursor_Pos, 0);
    EXPECT_EQ(bench.Scroll_Dir, 0);
    EXPECT_EQ(bench.picture.LCD_Ram, before.LCD_Ram);
    EXPECT_EQ(bench.picture.Pixel_Grid, before.Pixel_Grid);

    // The next power-on sets Control_Power down again.
    clickCentre(form->LCD_on_off);
    EXPECT_TRUE(form->Control_Power->Down());
    EXPECT_TRUE(form->Control_Power->isEnabled());
}

}  // namespace
}  // namespace vitrolux::testing
