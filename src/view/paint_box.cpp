/*
 * A drawing surface whose content is an RGB32 QImage that fillRect and drawLine write directly;
 * paintEvent copies only the damaged area to the screen. The mouse handlers turn a left-button
 * drag into strokeStarted, a series of OnDragOver pixel positions, and strokeEnded. dragging_ is
 * the shared state, and endDrawing is the single way out, so every strokeStarted is paired with
 * one strokeEnded.
 */
#include "view/paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "controls/colors.h"

namespace vitrolux {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_ = QImage(672, 384, QImage::Format_RGB32);
    canvas_.fill(colors::clBtnFace);
}

void PaintBox::resizeEvent(QResizeEvent* event) {
    // Keeps the old content at the top left and fills any new area with the button face. Shrinking
    // crops the content.
    if (size() != canvas_.size()) {
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(colors::clBtnFace);
        QPainter(&grown).drawImage(0, 0, canvas_);
        canvas_ = grown;
    }
    QWidget::resizeEvent(event);
}

void PaintBox::fillRect(const QRect& rect, const QColor& colour, bool scheduleRepaint) {
    // QRect's right and bottom are inclusive, hence the + 1 below. A rect wholly off the canvas
    // changes nothing and schedules nothing.
    const QRect clipped = rect.intersected(canvas_.rect());
    if (clipped.isEmpty()) return;
    const QRgb rgb = colour.rgb();
    uchar* bits = canvas_.bits();
    const qsizetype stride = canvas_.bytesPerLine();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + clipped.left(), line + clipped.right() + 1, rgb);
    }
    // Callers passing false must schedule the repaint themselves.
    if (scheduleRepaint) update(clipped);
}

void PaintBox::drawLine(QPoint from, QPoint to, const QColor& colour) {
    if (from == to) return;
    const QRgb rgb = colour.rgb();
    const QRect bounds = canvas_.rect();
    if (from.y() == to.y()) {
        // The grid's horizontal lines: one span of a scan line.
        const int y = from.y();
        // Like the Bresenham loop, this leaves out the `to` end: (0,0) to (10,0) fills x 0..9, and
        // (10,0) to (0,0) fills 1..10. So a frame of four lines each ending where the next starts
        // sets every corner exactly once.
        const int first = to.x() > from.x() ? from.x() : to.x() + 1;
        const int last = to.x() > from.x() ? to.x() - 1 : from.x();
        const int left = std::max(first, 0);
        const int right = std::min(last, bounds.right());
        if (y >= 0 && y <= bounds.bottom() && left <= right) {
            auto* line = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
            std::fill(line + left, line + right + 1, rgb);
        }
    } else {
        // Bresenham's steps for anything else.
        uchar* bits = canvas_.bits();
        const qsizetype stride = canvas_.bytesPerLine();
        int x = from.x(), y = from.y();
        const int ax = std::abs(to.x() - x), ay = std::abs(to.y() - y);
        const int sx = to.x() > x ? 1 : -1, sy = to.y() > y ? 1 : -1;
        int err = ax - ay;
        // Plots every step but the last, so `to` itself is never drawn.
        while (x != to.x() || y != to.y()) {
            if (bounds.contains(x, y)) reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
            const int e2 = 2 * err;
            if (e2 > -ay) {
                err -= ay;
                x += sx;
            }
            if (e2 < ax) {
                err += ax;
                y += sy;
            }
        }
    }
    // Repaints the rectangle spanned by both endpoints, clipped to the canvas.
    update(QRect(from, to).normalized() & bounds);
}

void PaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), canvas_, event->rect());
}

namespace {

// The pixel under the pointer (positions may be fractional on scaled screens).
QPoint pixelAt(const QMouseEvent* event) {
    // qFloor sends -0.5 to -1, outside the rect, where truncation would give 0.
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
    // Closes the unfinished stroke with strokeEnded before the new strokeStarted.
    if (dragging_) endDrawing();  // a press that lost its release first
    dragging_ = true;
    emit strokeStarted();
    showCursor(Qt::DragMoveCursor);
    const QPoint p = pixelAt(event);
    // A press outside the rect still starts a stroke but reports no point.
    if (rect().contains(p)) emit OnDragOver(p.x(), p.y());
}

void PaintBox::endDrawing() {
    dragging_ = false;
    unsetCursor();
    emit strokeEnded();
}

void PaintBox::mousePressEvent(QMouseEvent* event) { startDrawing(event); }

// The second press of a double click starts a stroke like any other press.
void PaintBox::mouseDoubleClickEvent(QMouseEvent* event) { startDrawing(event); }

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!dragging_) return;
    // buttons() is the state during this move, so a release that never reached this widget is
    // caught here.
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
    // Releases of other buttons are ignored, and so is a left release with no stroke open.
    if (dragging_ && event->button() == Qt::LeftButton) endDrawing();
}

}  // namespace vitrolux
