// The main window as laid out: every control by name at its place, with its
// captions and initial state, and a window that keeps them there.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "window/window_frame.h"
#include "controls/colors.h"
#include "controls/joystick.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "controls/slider.h"
#include "form_fixture.h"
#include "view/paint_box.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

// One control as laid out: its object name, its geometry relative to the window, its captions, its
// enabled and hidden state, and, for LED buttons and check boxes only, whether it starts down or
// checked.
struct ControlRow {
    const char* name;
    QRect geometry;
    QString caption;   // group box title, check box text, LED Caption, slider caption
    QString caption1;  // LED caption while down
    bool enabled;
    bool hidden;
    std::optional<bool> down;  // LED Down or check box checked
};

// Reads the caption field of each of the four control types. Any other widget gives an empty
// string, which the table writes as kNone.
QString captionOf(QWidget* w) {
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->text();
    if (auto* b = qobject_cast<TLedButton*>(w)) return b->Caption();
    if (auto* s = qobject_cast<TSlider*>(w)) return s->Caption();
    return {};
}

// Only LED buttons have a second caption, the one shown while down.
QString caption1Of(QWidget* w) {
    if (auto* b = qobject_cast<TLedButton*>(w)) return b->Caption1();
    return {};
}

// Widgets that are neither give nullopt, matching the table's {}.
std::optional<bool> downOf(QWidget* w) {
    if (auto* b = qobject_cast<TLedButton*>(w)) return b->Down();
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked();
    return std::nullopt;
}

const QString kNone;

// Built once on first call and read in order by several tests. The LPT boxes start hidden.
// Control_Power, Contraste, Memo1, Transfert_LCD and On_Off_Scroll start disabled, and LedButton1
// alone starts down.
const std::vector<ControlRow>& controlTable() {
    static const std::vector<ControlRow> rows = {
        {"GroupBox1", {8, 0, 161, 89}, "Ports LPT disponibles", kNone, true, false, {}},
        {"Sel_LPT1", {14, 16, 56, 17}, "LPT1", kNone, true, true, false},
        {"Sel_LPT2", {14, 33, 56, 17}, "LPT2", kNone, true, true, false},
        {"Control_Power", {72, 18, 89, 29}, "Power Down", "ON", false, false, false},
        {"LCD_on_off", {16, 52, 145, 33}, "LCD OFF", "LCD ON", true, false, false},
        {"GroupBox4", {168, 0, 169, 89}, QStringLiteral("Réglage contraste"), kNone, true, false,
         {}},
        {"Contraste", {176, 24, 153, 33}, kNone, kNone, false, false, {}},
        {"Memo1", {176, 56, 153, 25}, kNone, kNone, false, false, {}},
        {"GroupBox2", {336, 0, 153, 89}, QStringLiteral("Dessin à la souris"), kNone, true, false,
         {}},
        {"Fill_LCD", {342, 16, 105, 25}, "Remplir", kNone, true, false, false},
        {"Transfert_LCD", {342, 40, 105, 25}, "Transfert LCD", kNone, false, false, false},
        {"Bouton_SAVE", {342, 64, 52, 25}, "SAVE", kNone, true, false, false},
        {"LedButton3", {395, 64, 52, 25}, "LOAD", kNone, true, false, false},
        {"LedButton1", {454, 16, 30, 25}, kNone, kNone, true, false, true},
        {"LedButton2", {454, 40, 30, 25}, kNone, kNone, true, false, false},
        {"GroupBox3", {488, 0, 193, 89}, "Scroll", kNone, true, false, {}},
        {"On_Off_Scroll", {492, 22, 105, 27}, "OFF", "ON", false, false, false},
        {"Vitesse_Scroll", {492, 56, 105, 25}, "VITESSE", kNone, true, false, {}},
        {"JoyStick1", {600, 8, 80, 80}, kNone, kNone, true, false, {}},
        {"PaintBox1", {8, 96, 672, 384}, kNone, kNone, true, false, {}},
        {"Load_Image", {11, 488, 86, 25}, "LOAD Image", kNone, true, false, false},
        {"Image1", {104, 488, 84, 48}, kNone, kNone, true, false, {}},
    };
    return rows;
}

class MainWindowTest : public FormTest {
protected:
    // Looks only at direct children of the form, so each table geometry is relative to the window
    // and a same-named inner widget does not count.
    QWidget* control(const char* name) {
        return form->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }
};

// A missing control ends the whole test at that row, since ASSERT returns from the test body;
// SCOPED_TRACE names the row in every failure.
TEST_F(MainWindowTest, EveryControlIsAtItsPlaceWithItsCaptionsAndInitialState) {
    for (const ControlRow& row : controlTable()) {
        SCOPED_TRACE(row.name);
        QWidget* w = control(row.name);
        ASSERT_NE(w, nullptr) << "no direct child of that name";
        EXPECT_EQ(w->geometry(), row.geometry);
        EXPECT_EQ(captionOf(w), row.caption);
        EXPECT_EQ(caption1Of(w), row.caption1);
        EXPECT_EQ(w->isEnabled(), row.enabled);
        EXPECT_EQ(w->isHidden(), row.hidden);
        EXPECT_EQ(downOf(w), row.down);
    }
}

// Compares the names of the direct children with the table's, both sorted so creation order does
// not matter; an extra or a missing widget fails.
TEST_F(MainWindowTest, NothingButTheTableIsOnTheWindow) {
    QStringList expected;
    for (const ControlRow& row : controlTable()) expected << row.name;
    QStringList found;
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        found << w->objectName();
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);
}

TEST_F(MainWindowTest, ControlsLieOverTheGroupBoxFramesAndTakeTheirClicks) {
    // The window is shown, and the LPT boxes, hidden at start, are made visible so childAt can
    // find them.
    form->show();
    form->Sel_LPT1->show();
    form->Sel_LPT2->show();
    for (const ControlRow& row : controlTable()) {
        QWidget* w = control(row.name);
        // Group boxes are skipped: they are the frames lying underneath.
        if (qobject_cast<QGroupBox*>(w)) continue;
        SCOPED_TRACE(row.name);
        // The centre of each control must hit the control or one of its children, so it is stacked
        // above any group box covering that point.
        QWidget* hit = form->childAt(row.geometry.center());
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == w || w->isAncestorOf(hit)) << "hit " << qPrintable(hit->objectName());
    }
}

// Title, position 175,118, a close button only, still resizable, 11-pixel MS Sans Serif,
// button-face background, and no layout manager, so child geometry stays absolute.
TEST_F(MainWindowTest, WindowPropertiesAreTheDesignedOnes) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vitrolux sur port parallèle"));
    EXPECT_EQ(form->pos(), QPoint(175, 118));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_LT(form->minimumWidth(), form->maximumWidth()) << "must stay resizable";
    EXPECT_EQ(form->font().family(), "MS Sans Serif");
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(form->palette().color(QPalette::Window), colors::clBtnFace);
    EXPECT_EQ(form->layout(), nullptr);
}

// When the platform reports no frame, the client area must be the designed client size. Otherwise
// the outer frame is waited for until it reaches the designed outer size. Either way every control
// fits inside the client area.
TEST_F(MainWindowTest, ShownWindowHasTheDesignedOuterSizeAndHoldsEveryControl) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QMargins frame = form->windowHandle()->frameMargins();
    if (frame.isNull()) {
        EXPECT_EQ(form->size(), kDesignedClientSize);
    } else {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form->frameGeometry().size() == kDesignedOuterSize; }))
            << "outer size " << form->frameGeometry().width() << " x "
            << form->frameGeometry().height();
    }
    for (const ControlRow& row : controlTable())
        EXPECT_TRUE(form->rect().contains(row.geometry)) << row.name;
}

// A frame's margins and the client size clientSizeForFrame should choose for it.
struct FrameCase {
    QMargins frame;
    QSize client;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << "frame " << c.frame.left() << "," << c.frame.top() << "," << c.frame.right() << ","
        << c.frame.bottom();
}

class ClientSizeForFrame : public ::testing::TestWithParam<FrameCase> {};

// The designed outer size is 687+4+4 = 695 by 551+22+4 = 577. The client area is that size minus
// the frame, but never less than 681 by 536, the right edge of GroupBox3 and the bottom of Image1.
TEST_P(ClientSizeForFrame, GivesTheDesignedOuterSizeButNeverCutsAControl) {
    EXPECT_EQ(clientSizeForFrame(GetParam().frame), GetParam().client);
}

// {1,30,1,1}: 695-2 = 693 and 577-31 = 546. {10,40,10,10} would give 675 by 527, so both are
// raised to 681 by 536. {10,5,2,5}: 695-12 = 683 and 577-10 = 567.
INSTANTIATE_TEST_SUITE_P(
    Frames, ClientSizeForFrame,
    ::testing::Values(FrameCase{{0, 0, 0, 0}, {687, 551}},      // unknown yet: classic frame
                      FrameCase{{4, 22, 4, 4}, {687, 551}},     // the designed tool-window frame
                      FrameCase{{1, 30, 1, 1}, {693, 546}},     // a thin modern frame
                      FrameCase{{10, 40, 10, 10}, {681, 536}},  // too thick: controls win
                      FrameCase{{10, 5, 2, 5}, {683, 567}}), ::vitrolux::testing::CaseName{});   // each side counts

// Without a layout, a larger size, a smaller size and the designed client size each leave every
// control where it was, and the drawing canvas stays 672 by 384.
TEST_F(MainWindowTest, ResizingTheWindowMovesAndScalesNothing) {
    form->show();
    std::vector<QRect> before;
    for (const ControlRow& row : controlTable()) before.push_back(control(row.name)->geometry());
    for (const QSize size : {QSize(1000, 800), QSize(300, 200), QSize(687, 551)}) {
        form->resize(size);
        // Lets the resize events be delivered before the geometries are read.
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(control(controlTable()[i].name)->geometry(), before[i])
                << controlTable()[i].name << " at window size " << size.width() << " x "
                << size.height();
        EXPECT_EQ(form->PaintBox1->canvas().size(), QSize(672, 384));
    }
}

// The expected settings of one LED button: style, LED colour, caption type, bevel and border
// widths, bordered sides, bold caption and pointing-hand cursor.
struct LedRow {
    const char* name;
    TLedButton::Style style;
    QColor led;
    TLedButton::CaptionType captType;
    int bevel;
    int border;
    int sides;
    bool bold;
    bool hand;
};

// Each LED button carries its settings and an 11-pixel Arial font, and both of its captions fit
// inside its LED.
TEST_F(MainWindowTest, LedButtonsCarryTheirSettings) {
    using S = TLedButton::Style;
    using C = TLedButton::CaptionType;
    using Side = TLedButton::Side;
    // AllSides as an int, so it compares with BorderSides() like the combined Side flags.
    const int all = Side::AllSides;
    // The bordered sides differ per button: Fill_LCD has no bottom border and Transfert_LCD only
    // left and right. LedButton1 and LedButton2 alone have bevel 2, no border, a plain caption and
    // the arrow cursor, and LedButton2 alone shows no caption.
    const LedRow rows[] = {
        {"LCD_on_off", S::PushPull, colors::clActiveCaption, C::Led, 1, 1, all, true, true},
        {"Control_Power", S::PushPull, colors::clActiveCaption, C::Led, 1, 1, all, true, true},
        {"Fill_LCD", S::Push, colors::clYellow, C::Led, 1, 1, Side::Left | Side::Top | Side::Right,
         true, true},
        {"Transfert_LCD", S::Push, colors::clYellow, C::Led, 1, 1, Side::Left | Side::Right, true,
         true},
        {"Bouton_SAVE", S::Push, colors::clRed, C::Led, 1, 1, Side::Left | Side::Bottom,
         true, true},
        {"LedButton3", S::Push, colors::clRed, C::Led, 1, 1, Side::Right | Side::Bottom,
         true, true},
        {"LedButton1", S::PushPull, colors::clBlack, C::Led, 2, 0,
         Side::Left | Side::Top | Side::Right, false, false},
        {"LedButton2", S::PushPull, colors::clSilver, C::None, 2, 0,
         Side::Left | Side::Right | Side::Bottom, false, false},
        {"On_Off_Scroll", S::PushPull, colors::clOlive, C::Led, 1, 1, all, true, true},
        {"Load_Image", S::Push, colors::clRed, C::Led, 1, 1, Side::Right | Side::Bottom,
         true, true},
    };
    for (const LedRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* b = form->findChild<TLedButton*>(row.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ButtonStyle(), row.style);
        EXPECT_EQ(b->ColLed(), row.led);
        EXPECT_EQ(b->CaptType(), row.captType);
        EXPECT_EQ(b->BevelWidth(), row.bevel);
        EXPECT_EQ(b->BorderWidth(), row.border);
        EXPECT_EQ(b->BorderSides(), row.sides);
        EXPECT_EQ(b->Bold(), row.bold);
        EXPECT_EQ(b->cursor().shape(), row.hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_EQ(b->font().family(), "Arial");
        EXPECT_EQ(b->font().pixelSize(), 11);
        // Fitted: both captions fit inside the LED at the size they are drawn.
        for (const bool down : {false, true}) {
            b->setDown(down);
            const QFontMetrics fm(b->captionFont());
            EXPECT_LE(fm.horizontalAdvance(b->shownCaption()), b->ledRect().width() - 2)
                << "caption " << qPrintable(b->shownCaption());
            EXPECT_LE(fm.tightBoundingRect(b->shownCaption()).height(), b->ledRect().height() - 2);
        }
    }
}

// Slider ranges, joystick colours and button, the timer, the memo, the image and the title fonts
// all keep their designed values.
TEST_F(MainWindowTest, SlidersJoystickAndOtherControlsCarryTheirSettings) {
    struct SliderRow {
        TSlider* slider;
        double min, max, value;
        int parts;
    };
    for (const SliderRow& row : {SliderRow{form->Contraste, 0, 127, 72, 13},
                                 SliderRow{form->Vitesse_Scroll, 1, 25, 1, 5}}) {
        SCOPED_TRACE(qPrintable(row.slider->objectName()));
        EXPECT_EQ(row.slider->ValueMin(), row.min);
        EXPECT_EQ(row.slider->ValueMax(), row.max);
        EXPECT_EQ(row.slider->Value(), row.value);
        EXPECT_EQ(row.slider->ScalaPart(), row.parts);
    }
    EXPECT_EQ(form->JoyStick1->ColorMain(), colors::clRed);
    EXPECT_EQ(form->JoyStick1->ColorSek(), colors::clBlue);
    EXPECT_EQ(form->JoyStick1->Button(), QChar('i'));
    // No joystick cell starts pressed.
    EXPECT_TRUE(form->JoyStick1->pressedCell().isNull());

    // The one-second timer exists but is stopped at start.
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->Memo1->toPlainText(), QString());
    // An empty document still has one block; a second block would mean a stray newline.
    EXPECT_EQ(form->Memo1->document()->blockCount(), 1);
    EXPECT_TRUE(form->Image1->pixmap().isNull());

    // Group box titles and the LPT check boxes use 13 pixels, larger than the window's 11.
    const QList<QWidget*> titled = {form->GroupBox1, form->GroupBox2, form->GroupBox3,
                                    form->GroupBox4, form->Sel_LPT1,  form->Sel_LPT2};
    for (QWidget* w : titled) {
        EXPECT_EQ(w->font().family(), "MS Sans Serif") << qPrintable(w->objectName());
        EXPECT_EQ(w->font().pixelSize(), 13) << qPrintable(w->objectName());
    }
    // Caption left of the box, both inside the check box's own rectangle.
    for (QCheckBox* box : {form->Sel_LPT1, form->Sel_LPT2}) {
        SCOPED_TRACE(qPrintable(box->objectName()));
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QStyle* style = box->style();
        // Asks the style where it would draw the indicator and the text for this box's own
        // options.
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect text = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        // Text starting left of the indicator means the caption sits left of the box.
        EXPECT_LT(text.left(), indicator.left());
        EXPECT_TRUE(box->rect().contains(indicator));
        // The text rectangle must be at least as wide as the caption's advance in the box's font,
        // or the caption would be clipped.
        EXPECT_GE(text.width(), QFontMetrics(box->font()).horizontalAdvance(box->text()))
            << "caption clipped";
    }
}

}  // namespace
}  // namespace vitrolux::testing
