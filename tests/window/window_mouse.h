// Mouse input as the platform delivers it: every event goes to the top-level
// window, which picks the receiving widget, so Qt's implicit grab, enter and
// leave, and double-click detection all take part as with a real pointer.
// Points are given in the coordinates of a widget of that window.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vitrolux::testing {

class WindowMouse {
public:
    void press(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        buttons_ |= button;
        send(widget, p, button, QEvent::MouseButtonPress);
    }
    void move(QWidget* widget, QPoint p) { send(widget, p, Qt::NoButton, QEvent::MouseMove); }
    void release(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        releaseAt(widget, p, button);
        // Far apart in time, so that the next press is never a double click.
        time_ += 10000;
    }
    void click(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        press(widget, p, button);
        release(widget, p, button);
    }
    // The first click of a double click: the next press at the same point
    // follows within the double-click interval.
    void firstClickOfDouble(QWidget* widget, QPoint p) {
        press(widget, p);
        releaseAt(widget, p, Qt::LeftButton);
    }

private:
    void releaseAt(QWidget* widget, QPoint p, Qt::MouseButton button) {
        buttons_ &= ~Qt::MouseButtons(button);
        send(widget, p, button, QEvent::MouseButtonRelease);
    }
    void send(QWidget* widget, QPoint p, Qt::MouseButton button, QEvent::Type type) {
        QWidget* top = widget->window();
        QWindow* window = top->windowHandle();
        const QPoint local = widget->mapTo(top, p);
        time_ += 5;
        qt_handleMouseEvent(window, local, window->mapToGlobal(local), buttons_, button, type,
                            Qt::NoModifier, time_);
        QCoreApplication::processEvents();
    }

    Qt::MouseButtons buttons_;
    // Shared by every test, so that no press looks like the second half of a
    // double click begun in an earlier test.
    static inline int time_ = 1000000;
};

}  // namespace vitrolux::testing
