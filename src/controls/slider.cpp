#include "controls/slider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/colors.h"

namespace vitrolux {

namespace {

constexpr int kBevel = 2;
constexpr int kBorder = 2;      // background showing inside the bevel
constexpr int kKnobAcross = 8;  // across the trench
constexpr int kKnobAlong = 7;   // along it; odd, so the knob centres on a pixel
constexpr int kTextGap = 2;     // between the text row and the knob
constexpr int kMinTextPixels = 7;

QString label(double v) { return QString::number(v, 'g', 6); }

}  // namespace

struct TSlider::Geometry {
    QRect inner;    // inside bevel and border
    QFont textFont;
    int baseline;   // of the caption and end labels
    int knobTop;
    int trenchY;    // first of the trench's two rows
    double left;    // knob centre at ValueMin
    double right;   // knob centre at ValueMax
};

TSlider::Geometry TSlider::geometry() const {
    Geometry g;
    const int frame = kBevel + kBorder;
    g.inner = rect().adjusted(frame, frame, -frame, -frame);
    // The text row takes what the knob leaves, at most the widget's own size.
    g.textFont = font();
    int px = g.textFont.pixelSize() > 0 ? g.textFont.pixelSize() : 11;
    int cap = 0;
    for (;; --px) {
        g.textFont.setPixelSize(px);
        cap = QFontMetrics(g.textFont).capHeight();
        if (px <= kMinTextPixels || cap + kTextGap + kKnobAcross <= g.inner.height()) break;
    }
    const int block = cap + kTextGap + kKnobAcross;
    const int top = g.inner.top() + std::max(0, (g.inner.height() - block) / 2);
    g.baseline = top + cap;
    g.knobTop = g.baseline + kTextGap;
    g.trenchY = g.knobTop + kKnobAcross / 2 - 1;
    g.left = g.inner.left() + kKnobAlong / 2 + 1;
    g.right = g.inner.right() - kKnobAlong / 2 - 1;
    return g;
}

TSlider::TSlider(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSlider::setValue(double value) {
    value = std::clamp(value, min_, max_);
    if (value == value_) return;
    value_ = value;
    update();
}

void TSlider::setRange(double min, double max) {
    max = std::max(min, max);
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    value_ = std::clamp(value_, min_, max_);
    update();
}

void TSlider::setScalaPart(int parts) {
    parts = std::max(1, parts);
    if (parts == scalaPart_) return;
    scalaPart_ = parts;
    update();
}

void TSlider::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

double TSlider::valueAt(double x) const {
    const Geometry g = geometry();
    const double span = g.right - g.left;
    if (span <= 0) return min_;
    return std::clamp(min_ + (x - g.left) / span * (max_ - min_), min_, max_);
}

double TSlider::positionOf(double value) const {
    const Geometry g = geometry();
    if (max_ <= min_) return g.left;
    return g.left + (value - min_) / (max_ - min_) * (g.right - g.left);
}

QRect TSlider::knobRect() const {
    const Geometry g = geometry();
    const int centre = static_cast<int>(std::lround(positionOf(value_)));
    return {centre - kKnobAlong / 2, g.knobTop, kKnobAlong, kKnobAcross};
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
        dragging_ = false;  // the release will not come
        update();
    } else if (event->type() == QEvent::FontChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void TSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const Geometry g = geometry();
    p.fillRect(r, colors::clInfoBk);

    // Raised two-tone bevel.
    const QColor light[kBevel] = {QColor(255, 255, 255), QColor(227, 227, 227)};
    const QColor dark[kBevel] = {QColor(105, 105, 105), QColor(160, 160, 160)};
    QRect b = r;
    for (int i = 0; i < kBevel; ++i) {
        p.setPen(light[i]);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(dark[i]);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
        b.adjust(1, 1, -1, -1);
    }

    const int left = static_cast<int>(std::lround(g.left));
    const int right = static_cast<int>(std::lround(g.right));

    // Caption and end labels on one row, the labels over the trench's ends.
    p.setFont(g.textFont);
    p.setPen(colors::clBlack);
    const QFontMetrics fm(g.textFont);
    auto drawCentred = [&](const QString& text, int centreX) {
        const int w = fm.horizontalAdvance(text);
        const int x = std::clamp(centreX - w / 2, g.inner.left(), g.inner.right() + 1 - w);
        p.drawText(x, g.baseline, text);
    };
    drawCentred(label(min_), left);
    drawCentred(label(max_), right);
    if (!caption_.isEmpty()) drawCentred(caption_, r.width() / 2);

    // Red scale: a tick at each division, across the trench.
    for (int i = 0; i <= scalaPart_; ++i) {
        const int x = left + static_cast<int>(std::lround((right - left) * double(i) / scalaPart_));
        p.fillRect(x, g.knobTop, 1, kKnobAcross, colors::clRed);
    }

    // Olive trench of two rows, lowered: shadow above, light below.
    p.fillRect(left, g.trenchY - 1, right - left + 1, 1, QColor(105, 105, 105));
    p.fillRect(left, g.trenchY, right - left + 1, 2, colors::clOlive);
    p.fillRect(left, g.trenchY + 2, right - left + 1, 1, QColor(255, 255, 255));

    // Knob across the trench, grey while the slider is disabled.
    const QRect knob = knobRect();
    p.fillRect(knob, colors::clBlack);
    p.fillRect(knob.adjusted(1, 1, -1, -1), isEnabled() ? colors::clYellow : colors::clSilver);
    p.fillRect(knob.left() + 1, knob.top() + 1, knob.width() - 2, 1, QColor(255, 255, 255));
}

}  // namespace vitrolux
