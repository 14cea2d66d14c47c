#include "view/paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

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

namespace {

// The pixel under the pointer (positions may be fractional on scaled screens).
QPoint pixelAt(const QMouseEvent* event) {
    return {qFloor(event->position().x()), qFloor(event->position().y())};
}

}  // namespace

void PaintBox::showCursor(Qt::CursorShape shape) {
    // Moves come in fast while drawing; only a change reaches the platform.
    if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != shape) setCursor(shape);
}

void PaintBox::startDrawing(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    showCursor(Qt::DragMoveCursor);
    const QPoint p = pixelAt(event);
    if (rect().contains(p)) emit OnDragOver(p.x(), p.y());
}

void PaintBox::endDrawing() {
    dragging_ = false;
    unsetCursor();
}

void PaintBox::mousePressEvent(QMouseEvent* event) { startDrawing(event); }

// The second press of a double click starts a stroke like any other press.
void PaintBox::mouseDoubleClickEvent(QMouseEvent* event) { startDrawing(event); }

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!dragging_) return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere (the grab was taken from us).
        endDrawing();
        return;
    }
    // Only the reported positions are drawn, no line between them.
    const QPoint p = pixelAt(event);
    if (rect().contains(p)) {
        showCursor(Qt::DragMoveCursor);
        emit OnDragOver(p.x(), p.y());
    } else {
        showCursor(Qt::ForbiddenCursor);
    }
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (dragging_ && event->button() == Qt::LeftButton) endDrawing();
}

}  // namespace vitrolux
