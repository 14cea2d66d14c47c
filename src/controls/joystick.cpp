/*
 * Draws a square 3×3 grid of bevelled cells and turns mouse presses into the Button letter and the
 * OnDown and OnUp signals. pressed_ holds the latched direction or corner cell, and centreHeld_
 * the centre, which is held only while the mouse is down. gesture_ marks a press in progress, so
 * extra buttons are ignored until every button is up. paintEvent draws only from these fields, and
 * each change goes through setButton, which repaints.
 */
#include "controls/joystick.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "controls/colors.h"

namespace vitrolux {

namespace {

constexpr int kBevel = 2;
constexpr int kBorder = 2;  // face showing inside the bevel
// Cells start 4 px inside the widget: the 2 px outer bevel plus 2 px of face.
constexpr int kFrame = kBevel + kBorder;

// The four edge cells get ColorMain; the corners get ColorSek.
bool isDirection(char c) { return c == 'B' || c == 'D' || c == 'F' || c == 'H'; }

void drawBevel(QPainter& p, QRect r, int width, bool sunken) {
    const QColor light[2] = {QColor(255, 255, 255), QColor(227, 227, 227)};
    const QColor dark[2] = {QColor(105, 105, 105), QColor(160, 160, 160)};
    // Each pass draws one ring and moves inward. Ring 0 uses the stronger tone and every inner
    // ring the softer one; sunken swaps light and dark.
    for (int i = 0; i < width; ++i) {
        const int tone = std::min(i, 1);
        p.setPen(sunken ? dark[tone] : light[tone]);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? light[tone] : dark[tone]);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

}  // namespace

TJoyStick::TJoyStick(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TJoyStick::setColorMain(const QColor& colour) {
    // An unchanged colour causes no repaint.
    if (colorMain_ == colour) return;
    colorMain_ = colour;
    update();
}

void TJoyStick::setColorSek(const QColor& colour) {
    if (colorSek_ == colour) return;
    colorSek_ = colour;
    update();
}

QRect TJoyStick::cellRect(QChar letter) const {
    const int index = letter.toUpper().unicode() - 'A';
    if (index < 0 || index > 8) return {};
    // The side comes from the smaller dimension, so the grid stays square and anchored top-left.
    // At 80×80, cell = (80-8)/3 = 24, so E is (28,28,24,24).
    const int cell = (std::min(width(), height()) - 2 * kFrame) / 3;
    return {kFrame + (index % 3) * cell, kFrame + (index / 3) * cell, cell, cell};
}

QChar TJoyStick::cellAt(const QPoint& point) const {
    // A point on the frame, or in the strip left over by the integer division, matches no cell.
    for (char c = 'A'; c <= 'I'; ++c)
        if (cellRect(QChar(c)).contains(point)) return QChar(c);
    return {};
}

void TJoyStick::setButton(QChar letter) {
    button_ = letter;
    update();
}

void TJoyStick::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The event is accepted even when ignored, so it does not pass to the parent. A second button
    // during a gesture does nothing.
    if (!isEnabled() || gesture_) return;
    gesture_ = true;
    const QChar cell = cellAt(event->position().toPoint());
    // gesture_ is already set, so a press on the frame still needs its release before the next
    // press counts.
    if (cell.isNull()) return;
    if (cell == QChar('E')) {
        centreHeld_ = true;
        setButton(cell);
        emit OnDown();
        return;
    }
    // A second press on the latched cell releases it, with no new press.
    if (cell == pressed_) {
        pressed_ = QChar();
        setButton(cell.toLower());
        emit OnUp();
        return;
    }
    // The previously latched cell is released first, so OnUp comes before the new cell's OnDown.
    if (!pressed_.isNull()) {
        const QChar released = pressed_;
        pressed_ = QChar();
        setButton(released.toLower());
        emit OnUp();
    }
    pressed_ = cell;
    setButton(cell);
    emit OnDown();
}

void TJoyStick::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The gesture ends only when no mouse button is still down.
    if (!gesture_ || event->buttons() != Qt::NoButton) return;
    gesture_ = false;
    // Direction and corner cells stay latched at release; only the centre springs back.
    if (!centreHeld_) return;
    centreHeld_ = false;
    setButton(QChar('e'));
    emit OnUp();
}

void TJoyStick::changeEvent(QEvent* event) {
    // A disabled widget gets no release, so the held state is dropped without emitting OnUp.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // The release will not come: let the centre spring back quietly.
        gesture_ = false;
        centreHeld_ = false;
    }
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void TJoyStick::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colors::clBtnFace);
    drawBevel(p, rect(), kBevel, false);

    p.setRenderHint(QPainter::Antialiasing);
    const QPointF middle = QRectF(cellRect(QChar('E'))).center();
    for (char c = 'A'; c <= 'I'; ++c) {
        const QChar letter(c);
        const QRect r = cellRect(letter);
        const bool down = letter == pressed_ || (c == 'E' && centreHeld_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(r, down ? QColor(218, 218, 218) : colors::clBtnFace);
        drawBevel(p, r, 1, down);
        p.setRenderHint(QPainter::Antialiasing, true);

        // A pressed cell's symbol sinks by one pixel with the cell.
        const QPointF at = QRectF(r).center() + (down ? QPointF(1, 1) : QPointF(0, 0));
        // The symbol size scales with the cell, at 26 % of its width.
        const double s = r.width() * 0.26;
        p.setPen(Qt::NoPen);
        if (c == 'E') {
            p.setPen(QPen(QColor(64, 64, 64), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, s * 0.8, s * 0.8);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(64, 64, 64));
            p.drawEllipse(at, s * 0.3, s * 0.3);
            continue;
        }
        // An arrow pointing away from the centre.
        QPointF dir = QRectF(r).center() - middle;
        // The centre cell was handled above, so dir is never zero here and the division yields a
        // unit vector.
        dir /= std::hypot(dir.x(), dir.y());
        const QPointF normal(-dir.y(), dir.x());
        // Longer than wide, so that the diagonal ones read as arrows too.
        const QPolygonF arrow{at + dir * (s * 1.1), at - dir * (s * 0.7) + normal * (s * 0.8),
                              at - dir * (s * 0.7) - normal * (s * 0.8)};
        p.setBrush(isDirection(c) ? colorMain_ : colorSek_);
        p.drawPolygon(arrow);
    }
}

}  // namespace vitrolux
