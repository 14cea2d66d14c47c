#include "controls/led_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/colors.h"

namespace vitrolux {

TLedButton::TLedButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TLedButton::setButtonStyle(Style style) { style_ = style; }

void TLedButton::setDown(bool down) {
    if (down_ == down) return;
    down_ = down;
    update();
}

void TLedButton::setCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void TLedButton::setCaption1(const QString& caption) {
    if (caption1_ == caption) return;
    caption1_ = caption;
    update();
}

QString TLedButton::shownCaption() const {
    return down_ && !caption1_.isEmpty() ? caption1_ : caption_;
}

void TLedButton::setColLed(const QColor& colour) {
    if (colLed_ == colour) return;
    colLed_ = colour;
    update();
}

QColor TLedButton::shownLedColour() const {
    return isEnabled() ? colLed_ : colors::clLedDisabled;
}

void TLedButton::setCaptType(CaptionType type) { captType_ = type; update(); }
void TLedButton::setBevelWidth(int width) { bevelWidth_ = width; update(); }
void TLedButton::setBorderWidth(int width) { borderWidth_ = width; update(); }
void TLedButton::setBorderSides(int sides) { borderSides_ = sides; update(); }
void TLedButton::setBold(bool bold) { bold_ = bold; update(); }

void TLedButton::setHandCursor(bool hand) {
    handCursor_ = hand;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TLedButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled()) return;
    pressed_ = true;
    if (style_ == Style::Push) {
        setDown(true);
        emit OnDown();
    } else if (down_) {
        setDown(false);
        emit OnUp();
    } else {
        setDown(true);
        emit OnDown();
    }
}

void TLedButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_) return;
    pressed_ = false;
    if (style_ == Style::Push) {
        setDown(false);
        emit OnUp();
    }
    emit onClick();
}

void TLedButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        pressed_ = false;
        update();
    }
    QWidget::changeEvent(event);
}

void TLedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, colors::clBtnFace);

    // Raised bevel, sunken while down.
    const QColor light = down_ ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor dark = down_ ? QColor(255, 255, 255) : QColor(128, 128, 128);
    for (int i = 0; i < bevelWidth_; ++i) {
        p.setPen(light);
        p.drawLine(i, i, r.width() - 1 - i, i);
        p.drawLine(i, i, i, r.height() - 1 - i);
        p.setPen(dark);
        p.drawLine(i, r.height() - 1 - i, r.width() - 1 - i, r.height() - 1 - i);
        p.drawLine(r.width() - 1 - i, i, r.width() - 1 - i, r.height() - 1 - i);
    }
    // Black border on the chosen sides: buttons that touch leave out the
    // touching side so they read as one block.
    if (borderWidth_ > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors::clBlack);
        const int w = borderWidth_;
        if (borderSides_ & Left) p.drawRect(0, 0, w, r.height());
        if (borderSides_ & Top) p.drawRect(0, 0, r.width(), w);
        if (borderSides_ & Right) p.drawRect(r.width() - w, 0, w, r.height());
        if (borderSides_ & Bottom) p.drawRect(0, r.height() - w, r.width(), w);
    }
    // Rectangular LED, the caption drawn inside it.
    const int inset = bevelWidth_ + borderWidth_ + 2;
    QRect led = r.adjusted(inset, inset, -inset, -inset);
    if (down_) led.translate(1, 1);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(shownLedColour());
    p.drawRect(led.adjusted(0, 0, -1, -1));
    if (captType_ == CaptionType::Led) {
        QFont f = font();
        f.setBold(bold_);
        // Fit the caption to the LED.
        for (int px = led.height() - 4; px > 5; --px) {
            f.setPixelSize(px);
            if (QFontMetrics(f).horizontalAdvance(shownCaption()) <= led.width() - 4) break;
        }
        p.setFont(f);
        p.setPen(colors::clBlack);
        p.drawText(led, Qt::AlignCenter, shownCaption());
    }
}

}  // namespace vitrolux
