/*
 * Paints and drives a button whose face holds a coloured LED rectangle, with an optional caption
 * fitted inside it. Geometry works inward: insideBorder trims the chosen border sides, ledRect
 * insets that by the bevel and a gap, and captionFont sizes the text to the LED. The fitted size
 * is cached in fittedCaption_ and fittedPixelSize_, and the setters and events that change the
 * LED's size or the font reset it to 0. Presses and releases pair through pressPending_, which
 * setButtonStyle and disabling also clear.
 */
#include "controls/led_button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "controls/colors.h"

namespace vitrolux {

namespace {

// Face showing between the bevel and the LED.
constexpr int kLedGap = 2;
// Smallest caption size tried; below it the caption is clipped instead.
constexpr int kMinCaptionPixels = 6;

// Two-tone bevel rings, outermost first: the classic desktop look.
struct BevelTone {
    QColor light;
    QColor dark;
};
constexpr int kBevelTones = 2;
const BevelTone kRaised[kBevelTones] = {{QColor(255, 255, 255), QColor(105, 105, 105)},
                                        {QColor(227, 227, 227), QColor(160, 160, 160)}};

// Draws up to `width` one-pixel rings, shrinking the rect by one on each side per ring, and stops
// early once it is 1 pixel or less across. Rings past the second reuse the last tone, so width 3
// paints tones 0, 1, 1. Sunken swaps light and dark, so the top-left turns dark.
void drawBevel(QPainter& p, QRect r, int width, bool sunken) {
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        const BevelTone& tone = kRaised[std::min(i, kBevelTones - 1)];
        const QColor& topLeft = sunken ? tone.dark : tone.light;
        const QColor& bottomRight = sunken ? tone.light : tone.dark;
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

}  // namespace

TLedButton::TLedButton(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect with the face colour first, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Matches the default handCursor_ of true.
    setCursor(Qt::PointingHandCursor);
}

void TLedButton::setButtonStyle(Style style) {
    if (style_ == style) return;
    style_ = style;
    // A press made under the old style is dropped: its release then finds nothing pending and
    // fires nothing.
    pressPending_ = false;
}

void TLedButton::setDown(bool down) {
    if (down_ == down) return;
    down_ = down;
    // Going down can swap the caption to Caption1 and shifts the LED, so the accessible name and
    // the picture both follow at once.
    captionLooksChanged();
}

void TLedButton::setCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    captionLooksChanged();
    // sizeHint measures both captions, so layouts must ask again. The fitted font needs no reset
    // because captionFont compares the cached text.
    updateGeometry();
}

void TLedButton::setCaption1(const QString& caption) {
    if (caption1_ == caption) return;
    caption1_ = caption;
    captionLooksChanged();
    updateGeometry();
}

QString TLedButton::shownCaption() const {
    return down_ && !caption1_.isEmpty() ? caption1_ : caption_;
}

void TLedButton::captionLooksChanged() {
    setAccessibleName(shownCaption());
    repaintNow();
}

void TLedButton::setColLed(const QColor& colour) {
    if (colLed_ == colour) return;
    colLed_ = colour;
    repaintNow();
}

void TLedButton::repaintNow() {
    // Handlers change LEDs and states and then busy-wait on the module
    // (power-on holds the window for most of a second): show the change
    // before that, not after.
    if (isVisible())
        repaint();
    else
        update();
}

QColor TLedButton::shownLedColour() const {
    return isEnabled() ? colLed_ : colors::clLedDisabled;
}

void TLedButton::setCaptType(CaptionType type) {
    if (captType_ == type) return;
    captType_ = type;
    update();
}

void TLedButton::setBevelWidth(int width) {
    // Negative widths become 0. The LED changes size, so the cached caption fit is dropped and
    // layouts must ask for the size again.
    width = std::max(0, width);
    if (bevelWidth_ == width) return;
    bevelWidth_ = width;
    fittedPixelSize_ = 0;
    update();
    updateGeometry();
}

void TLedButton::setBorderWidth(int width) {
    width = std::max(0, width);
    if (borderWidth_ == width) return;
    borderWidth_ = width;
    fittedPixelSize_ = 0;
    update();
    updateGeometry();
}

void TLedButton::setBorderSides(int sides) {
    // Bits above Bottom are masked off, so only 0..15 is stored. There is no updateGeometry
    // because sizeHint counts the border on both sides whatever the sides are.
    sides &= AllSides;
    if (borderSides_ == sides) return;
    borderSides_ = sides;
    fittedPixelSize_ = 0;
    update();
}

void TLedButton::setBold(bool bold) {
    if (bold_ == bold) return;
    bold_ = bold;
    fittedPixelSize_ = 0;
    update();
    updateGeometry();
}

void TLedButton::setHandCursor(bool hand) {
    if (handCursor_ == hand) return;
    handCursor_ = hand;
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QRect TLedButton::insideBorder() const {
    const int w = borderWidth_;
    // Example: a 100 x 30 widget with border 2 on Left and Top only gives the rect from (2, 2) to
    // (99, 29).
    return rect().adjusted(borderSides_ & Left ? w : 0, borderSides_ & Top ? w : 0,
                           borderSides_ & Right ? -w : 0, borderSides_ & Bottom ? -w : 0);
}

QRect TLedButton::ledRect() const {
    const int inset = bevelWidth_ + kLedGap;
    // With the default bevel of 1, each side moves in 3 pixels past the border: the bevel plus
    // kLedGap.
    QRect led = insideBorder().adjusted(inset, inset, -inset, -inset);
    // Translating keeps the size, so the cached caption fit stays valid between down and up.
    if (down_) led.translate(1, 1);
    return led;
}

QFont TLedButton::captionFont() const {
    QFont f = font();
    f.setBold(bold_);
    const QString text = shownCaption();
    // Refits when the cache was reset or the shown caption changed, such as Caption1 appearing
    // while down.
    if (fittedPixelSize_ == 0 || fittedCaption_ != text) {
        const QRect led = ledRect();
        // Some face left around the ink, or the caption looks squeezed.
        const int maxWidth = led.width() - 6;
        const int maxHeight = led.height() * 2 / 3;
        // Tries sizes from the LED height down, and the first that fits wins. Example: a 20-pixel
        // LED starts at 20 and needs ink at most 13 pixels tall. When nothing fits above
        // kMinCaptionPixels the loop ends at 6 and paintEvent clips the text; an LED under 6
        // pixels high skips the loop and gets 6.
        int px = std::max(kMinCaptionPixels, led.height());
        for (; px > kMinCaptionPixels; --px) {
            f.setPixelSize(px);
            // Measured by the ink, so that capitals fill the LED.
            const QFontMetrics fm(f);
            if (fm.tightBoundingRect(text).height() <= maxHeight &&
                fm.horizontalAdvance(text) <= maxWidth)
                break;
        }
        fittedCaption_ = text;
        fittedPixelSize_ = px;
    }
    f.setPixelSize(fittedPixelSize_);
    return f;
}

QSize TLedButton::sizeHint() const {
    QFont f = font();
    f.setBold(bold_);
    const QFontMetrics fm(f);
    // Sized for the wider of both captions so that going down does not change the hint. Example:
    // border 1 and bevel 1 give a frame of 8; a 40-pixel caption in a font 10 pixels high asks for
    // 60 x 25, the height lifted from 22 to the 25 floor.
    const int text = std::max(fm.horizontalAdvance(caption_), fm.horizontalAdvance(caption1_));
    const int frame = 2 * (borderWidth_ + bevelWidth_ + kLedGap);
    return {std::max(30, frame + text + 12), std::max(25, frame + fm.height() + 4)};
}

QSize TLedButton::minimumSizeHint() const {
    const int frame = 2 * (borderWidth_ + bevelWidth_ + kLedGap);
    // With borders on all sides this leaves an 8 x 6 LED, above the 3-pixel limit below which
    // paintEvent draws no LED.
    return {frame + 8, frame + 6};
}

void TLedButton::mousePressEvent(QMouseEvent* event) {
    // The press is accepted even when it is ignored, so it does not propagate to the parent.
    event->accept();
    // pressPending_ makes further buttons within one gesture do nothing.
    if (!isEnabled() || pressPending_) return;
    pressPending_ = true;
    // Push always goes down; PushPull toggles and fires OnUp when the button was already down.
    const bool goingDown = style_ == Style::Push || !down_;
    setDown(goingDown);
    if (goingDown)
        emit OnDown();
    else
        emit OnUp();
}

void TLedButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Other buttons still held mean the gesture goes on; only the release of the last one ends it.
    if (!pressPending_ || event->buttons() != Qt::NoButton) return;
    pressPending_ = false;
    if (style_ == Style::Push) {
        setDown(false);
        emit OnUp();
        // When released off the button, Push backs out of the click after going up.
        if (!rect().contains(event->position().toPoint())) return;
    }
    emit onClick();
}

void TLedButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Disabled in the middle of a press: the release will not come.
        if (!isEnabled() && pressPending_) {
            // Push would otherwise stay down with no release to raise it; PushPull keeps its
            // toggled state.
            pressPending_ = false;
            if (style_ == Style::Push) setDown(false);
        }
        update();
        break;
    case QEvent::FontChange:
        // The font sets the caption size, so both the fit and the size hint are stale.
        fittedPixelSize_ = 0;
        update();
        updateGeometry();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TLedButton::resizeEvent(QResizeEvent* event) {
    // The LED changes size with the widget, so the caption must be fitted again.
    fittedPixelSize_ = 0;
    QWidget::resizeEvent(event);
}

void TLedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, colors::clBtnFace);

    // Black border on the chosen sides only: buttons that touch leave out
    // the touching side so that they read as one block.
    const int w = borderWidth_;
    // Each side is a w-pixel strip along the full edge, so adjacent strips overlap at the corners.
    if (w > 0) {
        if (borderSides_ & Left) p.fillRect(0, 0, w, r.height(), colors::clBlack);
        if (borderSides_ & Top) p.fillRect(0, 0, r.width(), w, colors::clBlack);
        if (borderSides_ & Right) p.fillRect(r.width() - w, 0, w, r.height(), colors::clBlack);
        if (borderSides_ & Bottom) p.fillRect(0, r.height() - w, r.width(), w, colors::clBlack);
    }
    drawBevel(p, insideBorder(), bevelWidth_, down_);

    const QRect led = ledRect();
    // An LED this small has no room for both an outline and a fill, so the caption is skipped too.
    if (led.width() < 3 || led.height() < 3) return;
    const QColor fill = shownLedColour();
    // Draws a one-pixel darker outline, then the colour inside it.
    p.fillRect(led, fill.darker(170));
    p.fillRect(led.adjusted(1, 1, -1, -1), fill);

    if (captType_ != CaptionType::Led || shownCaption().isEmpty()) return;
    p.setFont(captionFont());
    p.setPen(colors::clBlack);
    // Clipping inside the outline keeps text left at the minimum size from painting over the edge
    // or the bevel.
    p.setClipRect(led.adjusted(1, 1, -1, -1));
    p.drawText(led, Qt::AlignCenter | Qt::TextSingleLine, shownCaption());
}

}  // namespace vitrolux
