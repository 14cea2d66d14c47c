// The joystick's Button letters and events under real mouse presses.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

#include "controls/joystick.h"

namespace vitrolux {
namespace {

// One press and release on a cell (or on the frame when cell is '-').
struct JoystickStep {
    char cell;
    // Each entry is the event and Button() as read inside its handler, so "Up:f" means OnUp fired
    // after the letter had already turned lower case.
    QStringList atPress;    // events with the Button letter they saw
    QStringList atRelease;
    // Upper case while that cell counts as pressed, lower case once it is released; a new joystick
    // reads 'i'.
    char button;            // Button afterwards
    // Can differ from button: after a centre press on E ends, button is 'e' while the direction F
    // is still the pressed cell.
    char pressed;           // pressed direction or corner cell afterwards, 0 for none
    Qt::MouseButton mouseButton = Qt::LeftButton;
};

// A named run of presses on one fresh joystick; the label names the instantiated test and is all
// that PrintTo shows of it.
struct Sequence {
    const char* label;
    std::vector<JoystickStep> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.label; }

class JoyStickSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(JoyStickSequence, LettersAndEventsFollowThePresses) {
    TJoyStick joy;
    joy.setGeometry(100, 100, 80, 80);
    QStringList events;
    // The handlers read Button() at the moment each signal fires, which is what pins down whether
    // the letter changes before or after the event.
    QObject::connect(&joy, &TJoyStick::OnDown, [&] { events << "Down:" + QString(joy.Button()); });
    QObject::connect(&joy, &TJoyStick::OnUp, [&] { events << "Up:" + QString(joy.Button()); });
    joy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&joy));
    ASSERT_EQ(joy.Button(), QChar('i'));

    int n = 0;
    for (const JoystickStep& step : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++n << " on " << step.cell);
        // '-' means (1, 1), which is inside the widget but in the 4-pixel frame before the first
        // cell, so no cell is hit.
        const QPoint at = step.cell == '-' ? QPoint(1, 1) : joy.cellRect(QChar(step.cell)).center();
        QTest::mousePress(&joy, step.mouseButton, {}, at);
        // Clearing after each check keeps every expectation to the events of a single press or
        // release.
        EXPECT_EQ(events, step.atPress);
        events.clear();
        QTest::mouseRelease(&joy, step.mouseButton, {}, at);
        EXPECT_EQ(events, step.atRelease);
        events.clear();
        EXPECT_EQ(joy.Button(), QChar(step.button));
        // A 0 in the table stands for no pressed cell, which the joystick reports as a null QChar.
        EXPECT_EQ(joy.pressedCell(), step.pressed ? QChar(step.pressed) : QChar());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, JoyStickSequence,
    ::testing::Values(
        Sequence{"DirectionCellStaysPressedAfterTheRelease",
                 {{'F', {"Down:F"}, {}, 'F', 'F'}}},
        Sequence{"AnotherCellReleasesThePressedOneFirst",
                 {{'F', {"Down:F"}, {}, 'F', 'F'},
                  {'D', {"Up:f", "Down:D"}, {}, 'D', 'D'},
                  {'B', {"Up:d", "Down:B"}, {}, 'B', 'B'}}},
        Sequence{"CornerCellIsPressedLikeADirection",
                 {{'H', {"Down:H"}, {}, 'H', 'H'},
                  {'A', {"Up:h", "Down:A"}, {}, 'A', 'A'},
                  {'I', {"Up:a", "Down:I"}, {}, 'I', 'I'}}},
        Sequence{"PressingThePressedCellReleasesIt",
                 {{'D', {"Down:D"}, {}, 'D', 'D'},
                  {'D', {"Up:d"}, {}, 'd', 0},
                  {'D', {"Down:D"}, {}, 'D', 'D'}}},
        Sequence{"CentreIsHeldOnlyWhileTheMouseIsAndKeepsTheDirection",
                 {{'F', {"Down:F"}, {}, 'F', 'F'},
                  {'E', {"Down:E"}, {"Up:e"}, 'e', 'F'},
                  {'F', {"Up:f"}, {}, 'f', 0}}},
        Sequence{"CentreWithNothingPressed", {{'E', {"Down:E"}, {"Up:e"}, 'e', 0}}},
        Sequence{"AnyMouseButtonPresses",
                 {{'H', {"Down:H"}, {}, 'H', 'H', Qt::RightButton},
                  {'H', {"Up:h"}, {}, 'h', 0, Qt::MiddleButton}}},
        Sequence{"FrameBetweenCellsDoesNothing",
                 {{'B', {"Down:B"}, {}, 'B', 'B'}, {'-', {}, {}, 'B', 'B'}}}),
    [](const auto& row) { return std::string(row.param.label); });

// At 80 pixels, a 4-pixel frame on each side leaves 72 for three cells of 24, so for example F
// (row 1, column 2) is QRect(52, 28, 24, 24).
TEST(JoyStick, CellsAreLetteredRowByRowInsideTheFrame) {
    TJoyStick joy;
    joy.resize(80, 80);
    const char letters[3][3] = {{'A', 'B', 'C'}, {'D', 'E', 'F'}, {'G', 'H', 'I'}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRect r = joy.cellRect(QChar(letters[row][col]));
            EXPECT_EQ(r, QRect(4 + 24 * col, 4 + 24 * row, 24, 24)) << letters[row][col];
            EXPECT_EQ(joy.cellAt(r.topLeft()), QChar(letters[row][col]));
            EXPECT_EQ(joy.cellAt(r.bottomRight()), QChar(letters[row][col]));
        }
    EXPECT_EQ(joy.cellRect(QChar('f')), joy.cellRect(QChar('F')));
    EXPECT_TRUE(joy.cellRect(QChar('J')).isEmpty());
    // x = 2 lies in the frame left of A, and x = 77 lies past C, whose last column is 75.
    EXPECT_TRUE(joy.cellAt({2, 40}).isNull());
    EXPECT_TRUE(joy.cellAt({77, 40}).isNull());
}

TEST(JoyStick, DisabledJoyStickIgnoresTheMouse) {
    TJoyStick joy;
    joy.resize(80, 80);
    int events = 0;
    QObject::connect(&joy, &TJoyStick::OnDown, [&] { ++events; });
    QObject::connect(&joy, &TJoyStick::OnUp, [&] { ++events; });
    joy.show();
    // Disabled only after show, then clicked on a direction and on the centre: neither signal
    // fires and the letter stays 'i'.
    joy.setEnabled(false);
    QTest::mouseClick(&joy, Qt::LeftButton, {}, joy.cellRect(QChar('F')).center());
    QTest::mouseClick(&joy, Qt::LeftButton, {}, joy.cellRect(QChar('E')).center());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(joy.Button(), QChar('i'));
}

TEST(JoyStick, ArrowsAndCornersArePaintedInTheirColours) {
    TJoyStick joy;
    joy.resize(80, 80);
    joy.setColorMain(Qt::red);
    joy.setColorSek(Qt::blue);
    const QImage image = joy.grab().toImage();
    for (const char c : {'A', 'B', 'C', 'D', 'F', 'G', 'H', 'I'}) {
        const QColor centre = image.pixelColor(joy.cellRect(QChar(c)).center());
        // Only the eight outer cells are checked: the four directions must take colorMain, the
        // four corners colorSek; the centre E is not sampled.
        const bool direction = c == 'B' || c == 'D' || c == 'F' || c == 'H';
        EXPECT_EQ(centre, direction ? QColor(Qt::red) : QColor(Qt::blue)) << c;
    }
}

}  // namespace
}  // namespace vitrolux
