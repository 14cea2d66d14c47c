// The LED button's events under real mouse input, and what code may change
// without firing any.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <QTest>
#include <memory>

#include "controls/colors.h"
#include "controls/led_button.h"

namespace vitrolux {
namespace {

using Style = TLedButton::Style;

// A shown button whose events are written down as "OnDown(down=1)" and so
// on, with the Down state the handler would see.
struct RecordedButton {
    // The button gets a fixed 105 x 25 geometry, both captions and its starting Down state before
    // any slot is connected, so nothing from this setup is recorded. It is shown and exposed
    // before any test sends it mouse input.
    explicit RecordedButton(Style style, bool down = false) {
        button = std::make_unique<TLedButton>();
        button->setGeometry(100, 100, 105, 25);
        button->setButtonStyle(style);
        button->setCaption("OFF");
        button->setCaption1("ON");
        button->setDown(down);
        // note makes one slot per event name. The inner lambda reads Down() when the signal
        // arrives, so each entry records the state a handler would see at that moment. For
        // example, a Push press records "OnDown(down=1)" because the button is already down when
        // OnDown is emitted.
        auto note = [this](const char* name) {
            return [this, name] {
                events << QString("%1(down=%2)").arg(name).arg(int(button->Down()));
            };
        };
        QObject::connect(button.get(), &TLedButton::OnDown, note("OnDown"));
        QObject::connect(button.get(), &TLedButton::OnUp, note("OnUp"));
        QObject::connect(button.get(), &TLedButton::onClick, note("onClick"));
        button->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    }
    // take hands back everything recorded since the last take and then empties the list, so each
    // expectation sees only the events of one step.
    QStringList take() {
        QStringList taken = events;
        events.clear();
        return taken;
    }
    std::unique_ptr<TLedButton> button;
    QStringList events;
};

// With the 105 x 25 geometry, kInside (50, 12) lies within the button, and kOutside (200, 60) lies
// past both its width and its height, in widget coordinates.
const QPoint kInside(50, 12);
const QPoint kOutside(200, 60);

// Every row presses at kInside. It gives the style and starting Down, the mouse button used, where
// the release happens, the events expected at the press and at the release, and Down afterwards.
struct ClickCase {
    const char* label;
    Style style;
    bool downBefore;
    Qt::MouseButton mouseButton;
    QPoint releaseAt;
    QStringList atPress;
    QStringList atRelease;
    bool downAfter;
};

// Lets gtest name a failing row by its label instead of dumping the struct's bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.label; }

class LedButtonClick : public ::testing::TestWithParam<ClickCase> {};

// The events are taken after the press and again after the release, so the split between them is
// part of the expectation. For example, Push fires OnDown at the press but OnUp and onClick only
// at the release.
TEST_P(LedButtonClick, FiresItsEventsInOrderAtPressAndRelease) {
    const ClickCase& c = GetParam();
    RecordedButton r(c.style, c.downBefore);
    QTest::mousePress(r.button.get(), c.mouseButton, {}, kInside);
    EXPECT_EQ(r.take(), c.atPress);
    QTest::mouseRelease(r.button.get(), c.mouseButton, {}, c.releaseAt);
    EXPECT_EQ(r.take(), c.atRelease);
    EXPECT_EQ(r.button->Down(), c.downAfter);
}

// The label doubles as the generated test name, so each label must be unique and a valid
// identifier. Push goes down at the press and clicks only if released inside. PushPull toggles at
// the press and clicks wherever it is released.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedButtonClick,
    ::testing::Values(
        ClickCase{"PushDownThenUpAndClick", Style::Push, false, Qt::LeftButton, kInside,
                  {"OnDown(down=1)"}, {"OnUp(down=0)", "onClick(down=0)"}, false},
        ClickCase{"PushReleasedOffTheButtonBacksOutOfTheClick", Style::Push, false, Qt::LeftButton,
                  kOutside, {"OnDown(down=1)"}, {"OnUp(down=0)"}, false},
        ClickCase{"PushWithTheRightButton", Style::Push, false, Qt::RightButton, kInside,
                  {"OnDown(down=1)"}, {"OnUp(down=0)", "onClick(down=0)"}, false},
        ClickCase{"PushPullGoesDownAtThePress", Style::PushPull, false, Qt::LeftButton, kInside,
                  {"OnDown(down=1)"}, {"onClick(down=1)"}, true},
        ClickCase{"PushPullComesUpAtThePress", Style::PushPull, true, Qt::LeftButton, kInside,
                  {"OnUp(down=0)"}, {"onClick(down=0)"}, false},
        ClickCase{"PushPullClicksWhereverItIsReleased", Style::PushPull, false, Qt::LeftButton,
                  kOutside, {"OnDown(down=1)"}, {"onClick(down=1)"}, true},
        ClickCase{"PushPullWithTheMiddleButton", Style::PushPull, true, Qt::MiddleButton, kInside,
                  {"OnUp(down=0)"}, {"onClick(down=0)"}, false}),
    [](const auto& row) { return std::string(row.param.label); });

// A second press and its release in the middle of a left press must add no events. Only the left
// release ends the gesture, with the same events as a plain click of that style.
TEST(LedButton, ASecondMouseButtonDuringAPressIsPartOfTheSameGesture) {
    for (const Style style : {Style::Push, Style::PushPull}) {
        SCOPED_TRACE(style == Style::Push ? "push" : "push-pull");
        RecordedButton r(style);
        QTest::mousePress(r.button.get(), Qt::LeftButton, {}, kInside);
        QTest::mousePress(r.button.get(), Qt::RightButton, {}, kInside);
        QTest::mouseRelease(r.button.get(), Qt::RightButton, {}, kInside);
        EXPECT_EQ(r.take(), QStringList{"OnDown(down=1)"}) << "second press or first release";
        QTest::mouseRelease(r.button.get(), Qt::LeftButton, {}, kInside);
        const QStringList end = style == Style::Push
                                    ? QStringList{"OnUp(down=0)", "onClick(down=0)"}
                                    : QStringList{"onClick(down=1)"};
        EXPECT_EQ(r.take(), end);
    }
}

// Every style and starting state is tried with both left and right clicks. Neither may emit
// anything or change Down.
TEST(LedButton, DisabledButtonIgnoresTheMouse) {
    for (const Style style : {Style::Push, Style::PushPull}) {
        for (const bool down : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (style == Style::Push ? "push" : "push-pull")
                                              << (down ? ", down" : ", up"));
            RecordedButton r(style, down);
            r.button->setEnabled(false);
            QTest::mouseClick(r.button.get(), Qt::LeftButton, {}, kInside);
            QTest::mouseClick(r.button.get(), Qt::RightButton, {}, kInside);
            EXPECT_TRUE(r.take().isEmpty());
            EXPECT_EQ(r.button->Down(), down);
        }
    }
}

// The release arrives while the button is disabled. The test expects only the press's OnDown, no
// OnUp and no onClick, yet Down must end false.
TEST(LedButton, DisabledWhileHeldComesBackUpAndClicksNothing) {
    RecordedButton r(Style::Push);
    QTest::mousePress(r.button.get(), Qt::LeftButton, {}, kInside);
    r.button->setEnabled(false);
    QTest::mouseRelease(r.button.get(), Qt::LeftButton, {}, kInside);
    r.button->setEnabled(true);
    EXPECT_EQ(r.take(), QStringList{"OnDown(down=1)"});
    EXPECT_FALSE(r.button->Down());
    // The next press starts a fresh gesture.
    QTest::mouseClick(r.button.get(), Qt::LeftButton, {}, kInside);
    // A full click after re-enabling must give the complete three-event sequence, so no press
    // state may survive the disabled release.
    EXPECT_EQ(r.take(), (QStringList{"OnDown(down=1)", "OnUp(down=0)", "onClick(down=0)"}));
}

// setDown and setColLed from code must update the shown caption, the accessible name and the LED
// colour without emitting any of the three recorded events. This includes setting Down to the
// value it already has.
TEST(LedButton, DownAndColLedSetFromCodeFireNothingButShow) {
    for (const Style style : {Style::Push, Style::PushPull}) {
        RecordedButton r(style);
        r.button->setDown(true);
        EXPECT_TRUE(r.button->Down());
        EXPECT_EQ(r.button->shownCaption(), "ON");
        EXPECT_EQ(r.button->accessibleName(), "ON");
        r.button->setDown(true);  // the state it already has
        r.button->setDown(false);
        EXPECT_EQ(r.button->shownCaption(), "OFF");
        r.button->setColLed(colors::clYellow);
        EXPECT_EQ(r.button->shownLedColour(), colors::clYellow);
        EXPECT_TRUE(r.take().isEmpty());
    }
}

// Counts its own paints.
class CountingLedButton : public TLedButton {
public:
    // Counts paintEvent calls, so a test can tell whether a repaint happened synchronously.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TLedButton::paintEvent(event);
    }
};

// Paints are counted without returning to the event loop, so only an immediate repaint raises the
// count; a queued update would not. Setting values the button already has must paint nothing.
TEST(LedButton, ColLedAndDownFromCodeRepaintBeforeTheHandlerGoesOn) {
    CountingLedButton b;
    b.resize(105, 25);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // Drains the paints queued by show, so they are not counted as caused by the changes below.
    QCoreApplication::processEvents();
    // No event processing between the change and the check: a handler that
    // busy-waits next must already show the new state.
    int before = b.paints;
    b.setColLed(colors::clYellow);
    EXPECT_GT(b.paints, before);
    before = b.paints;
    b.setDown(true);
    EXPECT_GT(b.paints, before);
    before = b.paints;
    b.setColLed(colors::clYellow);  // unchanged: nothing to paint
    b.setDown(true);
    EXPECT_EQ(b.paints, before);
}

// With Caption1 never set, the down state falls back to Caption. The button is never shown, so
// shownCaption must not depend on being on screen.
TEST(LedButton, EmptyCaption1KeepsTheCaptionWhileDown) {
    TLedButton b;
    b.setCaption("Remplir");
    b.setDown(true);
    EXPECT_EQ(b.shownCaption(), "Remplir");
}

// The LED's face, inside its one-pixel outline, as painted.
QColor ledFace(TLedButton& b) {
    // grab renders the widget without showing it. The sampled pixel sits two pixels in from the
    // LED rectangle's corner, past its one-pixel outline.
    const QImage image = b.grab().toImage();
    return image.pixelColor(b.ledRect().topLeft() + QPoint(2, 2));
}

// Counts pixels inside the LED outline whose grey level is below 64, which the caption test reads
// as caption ink against the yellow face.
int darkPixelsInLed(TLedButton& b) {
    const QImage image = b.grab().toImage();
    const QRect inside = b.ledRect().adjusted(1, 1, -1, -1);
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 64) ++dark;
    return dark;
}

// CaptionType::None keeps text off the sampled pixel. The test expects the face to be QColor(0x96,
// 0x96, 0x96) while disabled whatever ColLed is, and the colour set while disabled to appear once
// the button is enabled again.
TEST(LedButton, LedShowsColLedWhileEnabledAndGreyWhileDisabled) {
    TLedButton b;
    b.resize(105, 25);
    b.setCaptType(TLedButton::CaptionType::None);
    b.setColLed(colors::clOlive);
    EXPECT_EQ(ledFace(b), colors::clOlive);
    b.setEnabled(false);
    EXPECT_EQ(ledFace(b), QColor(0x96, 0x96, 0x96));
    b.setColLed(colors::clRed);  // recoloured while disabled: still grey
    EXPECT_EQ(ledFace(b), QColor(0x96, 0x96, 0x96));
    b.setEnabled(true);
    EXPECT_EQ(ledFace(b), colors::clRed);
}

// Expects more than 20 dark pixels on the yellow LED when the caption type is Led, and none when
// it is None.
TEST(LedButton, CaptionIsDrawnInsideTheLedOnlyWithLedCaptionType) {
    TLedButton b;
    b.resize(105, 25);
    b.setColLed(colors::clYellow);
    b.setCaption("Remplir");
    b.setCaptType(TLedButton::CaptionType::Led);
    EXPECT_GT(darkPixelsInLed(b), 20);
    b.setCaptType(TLedButton::CaptionType::None);
    EXPECT_EQ(darkPixelsInLed(b), 0);
}

// A 52 x 25 button with a one-pixel border on the left and bottom: column 0 and row 24 must be
// black at their midpoints, while column 51 and row 0 must not be.
TEST(LedButton, BorderIsDrawnOnTheChosenSidesOnly) {
    TLedButton b;
    b.resize(52, 25);
    b.setBorderWidth(1);
    b.setBorderSides(TLedButton::Left | TLedButton::Bottom);
    const QImage image = b.grab().toImage();
    const int midX = 26, midY = 12;
    EXPECT_EQ(image.pixelColor(0, midY), colors::clBlack);
    EXPECT_EQ(image.pixelColor(midX, 24), colors::clBlack);
    EXPECT_NE(image.pixelColor(51, midY), colors::clBlack);
    EXPECT_NE(image.pixelColor(midX, 0), colors::clBlack);
}

}  // namespace
}  // namespace vitrolux
