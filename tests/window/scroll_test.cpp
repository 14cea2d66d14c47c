// The scroll controls and the timer's step, with real mouse events on the
// joystick and the on/off button.
#include <QTest>
#include <QTimer>

#include "controls/colors.h"
#include "controls/joystick.h"
#include "controls/led_button.h"
#include "controls/slider.h"
#include "form_fixture.h"
#include "lcdlink/frame_upload.h"
#include "scroll/scroll_step.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "window_mouse.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

// Shows the form and waits until it is exposed, so the real mouse events sent below land on a
// mapped window.
class ScrollTest : public FormTest {
protected:
    ScrollTest() {
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void pressJoystick(char letter) {
        TJoyStick* js = form->JoyStick1;
        // Clicks the centre of the joystick cell that the letter names.
        mouse.click(js, js->cellRect(QChar(letter)).center());
    }
    void clickOnOff() {
        mouse.click(form->On_Off_Scroll, form->On_Off_Scroll->rect().center());
    }
    // Colour of the centre pixel of cell (x, y) on the paint box's canvas.
    QRgb shown(int x, int y) const { return form->PaintBox1->canvas().pixel(cellRect(x, y).center()); }

    WindowMouse mouse;
};

TEST_F(ScrollTest, TickStepsSendsAndRepaints) {
    RecordingDevice& device = recordOn(1);
    ASSERT_TRUE(Open_Port(bench, 1));
    bench.picture.Pixel_Grid[cellIndex(83, 5)] = 1;
    bench.picture.Pixel_Grid[cellIndex(10, 40)] = 1;
    // Drops the writes from opening the port, so only the tick's frame is compared.
    device.writes.clear();

    // Scrolling right wraps column 83 to column 0 and moves column 10 to 11, which is the grid
    // expected next.
    form->Timer1Timer();  // direction 0 at start: to the right

    PixelGrid expected{};
    expected[cellIndex(0, 5)] = 1;
    expected[cellIndex(11, 40)] = 1;
    EXPECT_EQ(bench.picture.Pixel_Grid, expected);
    // The moved picture went out as one whole frame.
    EXPECT_EQ(bench.picture.LCD_Ram[0], 0x20);   // row 5 of column 0
    // Row 40 is bank 5 (40 / 8) at bit 0, so cell (11, 40) packs into byte 5 * kColumns + 11 as
    // 0x01.
    EXPECT_EQ(bench.picture.LCD_Ram[5 * kColumns + 11], 0x01);
    // Column 83 of bank 0 is cleared because its pixel moved on to column 0.
    EXPECT_EQ(bench.picture.LCD_Ram[83], 0);
    EXPECT_EQ(device.writes, frameWritesAfterOpen(bench.picture.LCD_Ram));
    // And the grid shows it.
    EXPECT_EQ(shown(0, 5), colors::clBlack.rgb());
    EXPECT_EQ(shown(83, 5), colors::clSilver.rgb());
    EXPECT_EQ(shown(11, 40), colors::clBlack.rgb());
}

// With no port open the tick still scrolls, down here, so row 47 wraps to row 0, but LCD_Ram stays
// all zero.
TEST_F(ScrollTest, TickWithoutPortMovesGridAndScreenOnly) {
    bench.picture.Pixel_Grid[cellIndex(20, 47)] = 1;
    bench.Scroll_Dir = kScrollDown;
    form->Timer1Timer();
    EXPECT_EQ(bench.picture.Pixel_Grid[cellIndex(20, 0)], 1);
    EXPECT_EQ(bench.picture.LCD_Ram, LcdRam{});
    EXPECT_EQ(shown(20, 0), colors::clBlack.rgb());
}

struct JoystickCase {
    const char* presses;  // joystick cells pressed in turn
    std::uint8_t dir;
    // Shown as a QChar; 0 means no cell shows pressed.
    char shownPressed;    // the direction or corner cell the joystick shows, 0 none
};
// Lets gtest print the row, with "none" for an empty press list.
std::ostream& operator<<(std::ostream& os, const JoystickCase& c) {
    return os << "presses " << (*c.presses ? c.presses : "none");
}

class Joystick : public ScrollTest, public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(Joystick, PressesSetTheDirection) {
    const JoystickCase c = GetParam();
    for (const char* p = c.presses; *p; ++p) pressJoystick(*p);
    EXPECT_EQ(bench.Scroll_Dir, c.dir) << c.presses;
    EXPECT_EQ(form->JoyStick1->pressedCell(), c.shownPressed ? QChar(c.shownPressed) : QChar())
        << c.presses;
}

// DA and DE keep the left direction that D set: A shows pressed while E leaves D shown; HH
// releases H without clearing the down direction, and HHB then turns it up.
INSTANTIATE_TEST_SUITE_P(
    Cells, Joystick,
    ::testing::Values(JoystickCase{"", kScrollRight, 0}, JoystickCase{"D", kScrollLeft, 'D'},
                      JoystickCase{"B", kScrollUp, 'B'}, JoystickCase{"H", kScrollDown, 'H'},
                      JoystickCase{"DF", kScrollRight, 'F'},
                      // Corners and the centre select nothing.
                      JoystickCase{"DA", kScrollLeft, 'A'}, JoystickCase{"BI", kScrollUp, 'I'},
                      JoystickCase{"DE", kScrollLeft, 'D'},
                      // A press on the pressed cell only releases it.
                      JoystickCase{"HH", kScrollDown, 0}, JoystickCase{"HHB", kScrollUp, 'B'}),
    ::vitrolux::testing::CaseName{});

TEST_F(ScrollTest, PowerOffStopsTheScrollAndResetsDirectionWhileJoystickStillShowsIt) {
    recordOn(1);
    ASSERT_TRUE(Open_Port(bench, 1));
    // Clicks the power button, which toggles the module on and off.
    auto clickPower = [&] {
        mouse.click(form->LCD_on_off, form->LCD_on_off->rect().center());
    };
    clickPower();
    ASSERT_TRUE(form->LCD_on_off->Down());
    pressJoystick('D');
    ASSERT_EQ(bench.Scroll_Dir, kScrollLeft);
    clickOnOff();
    // The scroll can only start while the port is open and the power is on, as the tests below
    // show.
    ASSERT_TRUE(form->Timer1->isActive());
    form->Timer1Timer();
    const PixelGrid scrolled = bench.picture.Pixel_Grid;

    clickPower();  // off
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->On_Off_Scroll->Down());
    EXPECT_FALSE(form->On_Off_Scroll->isEnabled());
    EXPECT_EQ(form->On_Off_Scroll->ColLed(), colors::clOlive);
    // Power-off puts the direction back to right, yet the joystick keeps D shown pressed.
    EXPECT_EQ(bench.Scroll_Dir, kScrollRight);
    EXPECT_EQ(form->JoyStick1->pressedCell(), QChar('D'));
    EXPECT_EQ(bench.picture.Pixel_Grid, scrolled);  // left where the last step put it

    clickPower();  // on again: the direction stays at right
    EXPECT_EQ(bench.Scroll_Dir, kScrollRight);
    // D is still shown pressed, so this first press only releases it and the direction stays
    // right.
    pressJoystick('D');  // only releases it
    EXPECT_EQ(bench.Scroll_Dir, kScrollRight);
    EXPECT_TRUE(form->JoyStick1->pressedCell().isNull());
    pressJoystick('D');
    EXPECT_EQ(bench.Scroll_Dir, kScrollLeft);
}

TEST_F(ScrollTest, OnOffWithoutPortSpringsBack) {
    // The button starts disabled with the module off, so it is enabled by hand to test the click.
    form->On_Off_Scroll->setEnabled(true);
    clickOnOff();
    EXPECT_FALSE(form->On_Off_Scroll->Down());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->On_Off_Scroll->ColLed(), colors::clOlive);
    // Without a port the click springs back silently, with no message shown.
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(ScrollTest, OnOffWithPortStartsAndStopsTheTimer) {
    recordOn(1);
    ASSERT_TRUE(Open_Port(bench, 1));
    form->On_Off_Scroll->setEnabled(true);

    clickOnOff();
    EXPECT_TRUE(form->On_Off_Scroll->Down());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->On_Off_Scroll->ColLed(), colors::clRed);
    EXPECT_EQ(form->On_Off_Scroll->shownCaption(), "ON");

    clickOnOff();
    EXPECT_FALSE(form->On_Off_Scroll->Down());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->On_Off_Scroll->ColLed(), colors::clOlive);
    EXPECT_EQ(form->On_Off_Scroll->shownCaption(), "OFF");
}

TEST_F(ScrollTest, TimerTicksRunTheStep) {
    bench.picture.Pixel_Grid[cellIndex(83, 0)] = 1;
    // A zero interval lets the real timer fire as soon as qWaitFor runs the event loop, until the
    // default right scroll has moved column 83 to 0.
    form->Timer1->setInterval(0);
    form->Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bench.picture.Pixel_Grid[cellIndex(0, 0)] == 1; }));
    // Stopped so that no further ticks run after the test.
    form->Timer1->stop();
}

struct WindowSpeedCase {
    double value;
    int ms;
};
// Prints only the speed, for the case name.
std::ostream& operator<<(std::ostream& os, const WindowSpeedCase& c) { return os << c.value; }

class Speed : public ScrollTest, public ::testing::WithParamInterface<WindowSpeedCase> {};

TEST_P(Speed, SliderReleaseSetsTheIntervalAndRestartsTheCount) {
    const WindowSpeedCase c = GetParam();
    // A long running count, so a timer that kept its old schedule would show a remaining time far
    // above the new interval.
    form->Timer1->start(5000);
    form->Vitesse_Scroll->setValue(c.value);
    // Emitted by hand, as the slider's release would emit it.
    emit form->Vitesse_Scroll->OnChanged();
    EXPECT_EQ(form->Timer1->interval(), c.ms);
    EXPECT_TRUE(form->Timer1->isActive());
    // The next tick comes one new interval after the change, not at the old
    // count (a coarse timer may shift it by 5 %).
    EXPECT_LE(form->Timer1->remainingTime(), c.ms + c.ms / 20 + 1);
    form->Timer1->stop();
}

// The rows fit a speed rounded half to even and 1000 divided by it with the remainder dropped:
// 1.49 gives 1, 1.5 and 2.5 give 2, 24.5 gives 24 and 1000 / 24 = 41.
INSTANTIATE_TEST_SUITE_P(Rounding, Speed,
                         ::testing::Values(WindowSpeedCase{1.0, 1000}, WindowSpeedCase{1.49, 1000},
                                           WindowSpeedCase{1.5, 500}, WindowSpeedCase{2.5, 500},
                                           WindowSpeedCase{24.5, 41}, WindowSpeedCase{25.0, 40}),
    ::vitrolux::testing::CaseName{});

}  // namespace
}  // namespace vitrolux::testing
