// The slider's continuous value under real mouse drags and its single
// OnChanged at the release.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "controls/slider.h"

namespace vitrolux {
namespace {

// The contrast slider as the window has it.
struct ShownSlider {
    // Range 0 to 127, value 72, scala part 13 and a 153 x 33 geometry. changed counts OnChanged
    // emissions for the tests to check.
    ShownSlider() {
        slider = std::make_unique<TSlider>();
        slider->setGeometry(100, 100, 153, 33);
        slider->setRange(0, 127);
        slider->setValue(72);
        slider->setScalaPart(13);
        QObject::connect(slider.get(), &TSlider::OnChanged, [this] { ++changed; });
        slider->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(slider.get()));
    }
    // All pointer events sit at y = 16, within the 33-pixel height. x may fall outside the
    // 153-pixel width so that clamping can be tested.
    void press(int x) { QTest::mousePress(slider.get(), Qt::LeftButton, {}, {x, 16}); }
    void move(int x) { QTest::mouseMove(slider.get(), {x, 16}); }
    void release(int x) { QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, {x, 16}); }

    std::unique_ptr<TSlider> slider;
    int changed = 0;
};

struct DragCase {
    const char* label;
    int pressX;
    std::vector<int> moves;
    int releaseX;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.label; }

class SliderDrag : public ::testing::TestWithParam<DragCase> {};

// After the press, after each move and after the release, the value must equal valueAt(x) exactly,
// so no rounding may creep in. OnChanged must stay silent until the release and then fire exactly
// once.
TEST_P(SliderDrag, ValueFollowsThePointerAndOnChangedFiresOnceAtTheRelease) {
    const DragCase& c = GetParam();
    ShownSlider s;
    s.press(c.pressX);
    EXPECT_DOUBLE_EQ(s.slider->Value(), s.slider->valueAt(c.pressX));
    for (const int x : c.moves) {
        s.move(x);
        EXPECT_DOUBLE_EQ(s.slider->Value(), s.slider->valueAt(x));
    }
    EXPECT_EQ(s.changed, 0) << "nothing may fire while dragging";
    s.release(c.releaseX);
    EXPECT_DOUBLE_EQ(s.slider->Value(), s.slider->valueAt(c.releaseX));
    EXPECT_EQ(s.changed, 1);
}

// The rows cover a click with no moves, a rightward drag, and drags that end beyond either edge
// (-30 and 400), where valueAt must match the clamped value.
INSTANTIATE_TEST_SUITE_P(
    Drags, SliderDrag,
    ::testing::Values(DragCase{"Click", 40, {}, 40},
                      DragCase{"DragRight", 40, {60, 90, 120}, 121},
                      DragCase{"DragLeftPastTheEnd", 120, {60, 5}, -30},
                      DragCase{"DragRightPastTheEnd", 40, {200}, 400}),
    [](const auto& row) { return std::string(row.param.label); });

// Presses at 19 positions, x = 10, 17, ..., 136. More than 10 of them must land on a fractional
// value.
TEST(Slider, ValueIsNotRoundedToAWholeNumber) {
    ShownSlider s;
    int fractional = 0;
    for (int x = 10; x < 140; x += 7) {
        s.press(x);
        s.release(x);
        const double v = s.slider->Value();
        EXPECT_DOUBLE_EQ(v, s.slider->valueAt(x));
        if (v != std::round(v)) ++fractional;
    }
    EXPECT_GT(fractional, 10) << "values are being snapped";
}

// A press at x = -50, outside the widget, still counts and pins the value to 0. Pointer positions
// far to the right pin it to 127.
TEST(Slider, ValueStaysWithinItsRangeAtBothEnds) {
    ShownSlider s;
    s.press(-50);
    EXPECT_EQ(s.slider->Value(), 0.0);
    s.move(1000);
    EXPECT_EQ(s.slider->Value(), 127.0);
    s.release(1000);
    EXPECT_EQ(s.slider->Value(), 127.0);
}

// The pointer leaves and comes back to the starting position. Since the value at release equals
// the value before the press, OnChanged must not fire, so it depends on the value changing rather
// than on movement.
TEST(Slider, ReleaseAtTheStartingValueFiresNothing) {
    ShownSlider s;
    s.slider->setValue(s.slider->valueAt(50));
    s.press(50);
    s.move(90);
    s.move(50);
    s.release(50);
    EXPECT_EQ(s.changed, 0);
}

// Right and middle clicks must leave the value at 72 and emit nothing.
TEST(Slider, OnlyTheLeftButtonMovesIt) {
    ShownSlider s;
    QTest::mouseClick(s.slider.get(), Qt::RightButton, {}, {20, 16});
    QTest::mouseClick(s.slider.get(), Qt::MiddleButton, {}, {20, 16});
    EXPECT_EQ(s.slider->Value(), 72.0);
    EXPECT_EQ(s.changed, 0);
}

TEST(Slider, DisabledSliderIgnoresTheMouse) {
    ShownSlider s;
    s.slider->setEnabled(false);
    s.press(20);
    s.move(30);
    s.release(30);
    EXPECT_EQ(s.slider->Value(), 72.0);
    EXPECT_EQ(s.changed, 0);
}

// setValue keeps fractions and clamps into the range. setRange(1, 25) also clamps the current 0 up
// to 1, and none of this emits OnChanged.
TEST(Slider, ValueSetFromCodeIsClampedAndFiresNothing) {
    ShownSlider s;
    s.slider->setValue(36.75);
    EXPECT_EQ(s.slider->Value(), 36.75);
    s.slider->setValue(500);
    EXPECT_EQ(s.slider->Value(), 127.0);
    s.slider->setValue(-1);
    EXPECT_EQ(s.slider->Value(), 0.0);
    s.slider->setRange(1, 25);  // value follows a narrower range
    EXPECT_EQ(s.slider->Value(), 1.0);
    EXPECT_EQ(s.changed, 0);
}

// positionOf and valueAt must invert each other to within 1e-9. At every tested value the knob
// stays inside the widget and its centre is within a pixel of positionOf. Positions must grow with
// the value.
TEST(Slider, KnobSitsUnderThePointerAcrossTheWholeTrench) {
    ShownSlider s;
    for (const double v : {0.0, 36.2, 72.0, 127.0}) {
        s.slider->setValue(v);
        const double x = s.slider->positionOf(v);
        EXPECT_NEAR(s.slider->valueAt(x), v, 1e-9);
        EXPECT_TRUE(s.slider->rect().contains(s.slider->knobRect())) << v;
        EXPECT_NEAR(s.slider->knobRect().center().x(), x, 1.0) << v;
    }
    EXPECT_LT(s.slider->positionOf(0), s.slider->positionOf(127));
}

}  // namespace
}  // namespace vitrolux
