#include "controls/joystick.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "controls/colors.h"

namespace vitrolux {

namespace {
constexpr int kFrame = 4;  // bevel 2 and border 2
}

TJoyStick::TJoyStick(QWidget* parent) : QWidget(parent) {}

void TJoyStick::setColorMain(const QColor& colour) { colorMain_ = colour; update(); }
void TJoyStick::setColorSek(const QColor& colour) { colorSek_ = colour; update(); }

QRect TJoyStick::cellRect(QChar letter) const {
    const int index = letter.toUpper().unicode() - 'A';
    if (index < 0 || index > 8) return {};
    const int inner = std::min(width(), height()) - 2 * kFrame;
    const int cell = inner / 3;
    return {kFrame + (index % 3) * cell, kFrame + (index / 3) * cell, cell, cell};
}

QChar TJoyStick::cellAt(const QPoint& point) const {
    for (char c = 'A'; c <= 'I'; ++c)
        if (cellRect(QChar(c)).contains(point)) return QChar(c);
    return {};
}

void TJoyStick::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled()) return;
    const QChar cell = cellAt(event->position().toPoint());
    if (cell.isNull()) return;
    if (cell == QChar('E')) {
        centreHeld_ = true;
        button_ = QChar('E');
        update();
        emit OnDown();
        return;
    }
    if (cell == pressed_) {
        pressed_ = QChar();
        button_ = cell.toLower();
        update();
        emit OnUp();
        return;
    }
    if (!pressed_.isNull()) {
        button_ = pressed_.toLower();
        pressed_ = QChar();
        emit OnUp();
    }
    pressed_ = cell;
    button_ = cell;
    update();
    emit OnDown();
}

void TJoyStick::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!centreHeld_) return;
    centreHeld_ = false;
    button_ = QChar('e');
    update();
    emit OnUp();
}

void TJoyStick::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colors::clBtnFace);
    p.setPen(QColor(255, 255, 255));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    for (char c = 'A'; c <= 'I'; ++c) {
        const QChar letter(c);
        const QRect r = cellRect(letter);
        const bool down = letter == pressed_ || (letter == QChar('E') && centreHeld_);
        p.setPen(down ? QColor(128, 128, 128) : QColor(255, 255, 255));
        p.setBrush(down ? QColor(210, 210, 210) : colors::clBtnFace);
        p.drawRect(r.adjusted(1, 1, -2, -2));
        const QPointF c0 = QRectF(r).center();
        const double s = r.width() / 4.0;
        p.setPen(Qt::NoPen);
        if (c == 'E') {
            p.setBrush(colors::clBlack);
            p.drawEllipse(c0, s / 2, s / 2);
            continue;
        }
        const bool direction = c == 'B' || c == 'D' || c == 'F' || c == 'H';
        p.setBrush(direction ? colorMain_ : colorSek_);
        // An arrow pointing away from the centre.
        const QPointF centre = QRectF(cellRect(QChar('E'))).center();
        QPointF dir = c0 - centre;
        const double len = std::hypot(dir.x(), dir.y());
        dir /= len;
        const QPointF normal(-dir.y(), dir.x());
        QPolygonF arrow;
        arrow << c0 + dir * s << c0 - dir * s + normal * s << c0 - dir * s - normal * s;
        p.drawPolygon(arrow);
    }
}

}  // namespace vitrolux
