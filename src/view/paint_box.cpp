#include "view/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/colors.h"

namespace vitrolux {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_ = QImage(672, 384, QImage::Format_RGB32);
    canvas_.fill(colors::clBtnFace);
}

void PaintBox::resizeEvent(QResizeEvent* event) {
    if (size() != canvas_.size()) {
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(colors::clBtnFace);
        QPainter(&grown).drawImage(0, 0, canvas_);
        canvas_ = grown;
    }
    QWidget::resizeEvent(event);
}

void PaintBox::fillRect(const QRect& rect, const QColor& colour, bool scheduleRepaint) {
    const QRect clipped = rect.intersected(canvas_.rect());
    if (clipped.isEmpty()) return;
    const QRgb rgb = colour.rgb();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
        std::fill(line + clipped.left(), line + clipped.right() + 1, rgb);
    }
    if (scheduleRepaint) update(clipped);
}

void PaintBox::drawLine(QPoint from, QPoint to, const QColor& colour) {
    // Axis-parallel lines are all the grid needs; the end point is excluded.
    const QRgb rgb = colour.rgb();
    const int dx = (to.x() > from.x()) - (to.x() < from.x());
    const int dy = (to.y() > from.y()) - (to.y() < from.y());
    QPoint p = from;
    QRect touched(from, from);
    while (p != to) {
        if (canvas_.rect().contains(p)) canvas_.setPixel(p, rgb);
        touched |= QRect(p, p);
        p += QPoint(dx, dy);
        if (dx == 0 && dy == 0) break;
    }
    update(touched);
}

void PaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), canvas_, event->rect());
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
}

}  // namespace vitrolux
