#include "controls/slider.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/colors.h"

namespace vitrolux {

namespace {
constexpr int kBevel = 2;
constexpr int kBorder = 2;
constexpr int kKnob = 8;
}  // namespace

TSlider::TSlider(QWidget* parent) : QWidget(parent) {}

void TSlider::setValue(double value) {
    value = std::clamp(value, min_, max_);
    if (value == value_) return;
    value_ = value;
    update();
}

void TSlider::setRange(double min, double max) {
    min_ = min;
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    update();
}

void TSlider::setScalaPart(int parts) {
    scalaPart_ = std::max(1, parts);
    update();
}

void TSlider::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

double TSlider::trenchLeft() const { return kBevel + kBorder + kKnob / 2.0 + 2; }
double TSlider::trenchRight() const { return width() - trenchLeft(); }

double TSlider::valueAt(double x) const {
    const double span = trenchRight() - trenchLeft();
    if (span <= 0) return min_;
    const double t = (x - trenchLeft()) / span;
    return std::clamp(min_ + t * (max_ - min_), min_, max_);
}

double TSlider::positionOf(double value) const {
    if (max_ <= min_) return trenchLeft();
    return trenchLeft() + (value - min_) / (max_ - min_) * (trenchRight() - trenchLeft());
}

void TSlider::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled() || event->button() != Qt::LeftButton) return;
    dragging_ = true;
    valueAtPress_ = value_;
    setValue(valueAt(event->position().x()));
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (dragging_) setValue(valueAt(event->position().x()));
}

void TSlider::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setValue(valueAt(event->position().x()));
    if (value_ != valueAtPress_) emit OnChanged();
}

void TSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        dragging_ = false;
        update();
    }
    QWidget::changeEvent(event);
}

void TSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, colors::clInfoBk);
    // Raised bevel and border on all sides.
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, r.width() - 1, 0);
    p.drawLine(0, 0, 0, r.height() - 1);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, r.height() - 1, r.width() - 1, r.height() - 1);
    p.drawLine(r.width() - 1, 0, r.width() - 1, r.height() - 1);

    const int trenchY = caption_.isEmpty() ? r.height() / 2 - 2 : r.height() / 2 + 2;
    const int left = static_cast<int>(trenchLeft());
    const int right = static_cast<int>(trenchRight());
    // Scale: divisions and end labels in red above the trench.
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(colors::clRed);
    for (int i = 0; i <= scalaPart_; ++i) {
        const int x = left + (right - left) * i / scalaPart_;
        p.drawLine(x, trenchY - 6, x, trenchY - 3);
    }
    p.setPen(colors::clBlack);
    p.drawText(QRect(0, trenchY + 3, left * 2, 10), Qt::AlignCenter, QString::number(min_));
    p.drawText(QRect(right - left, trenchY + 3, left * 2, 10), Qt::AlignCenter,
               QString::number(max_));
    if (!caption_.isEmpty())
        p.drawText(QRect(0, kBevel + 1, r.width(), 10), Qt::AlignCenter, caption_);
    // Olive lowered trench, width 2.
    p.setPen(QPen(colors::clOlive, 2));
    p.drawLine(left, trenchY, right, trenchY);
    // Yellow knob across the trench.
    const int kx = static_cast<int>(positionOf(value_));
    p.setPen(colors::clBlack);
    p.setBrush(isEnabled() ? colors::clYellow : colors::clSilver);
    p.drawRect(kx - kKnob / 2, trenchY - kKnob / 2 - 2, kKnob, kKnob + 4);
}

}  // namespace vitrolux
