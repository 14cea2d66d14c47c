// A four-way joystick of nine lettered cells, row by row "A" "B" "C" /
// "D" "E" "F" / "G" "H" "I"; B, D, F and H carry arrows up, left, right and
// down. Button holds the letter of the last change of a cell: upper case
// when it was pressed, lower case when it was released.
//
// A press (any mouse button) on a direction or corner cell that is not
// pressed releases the pressed one and presses it (OnDown once). A press on
// the pressed cell releases it (OnUp only). The centre cell is pressed while
// the mouse is held ("E", OnDown) and released at the release ("e", OnUp); it
// does not release a pressed direction cell. Nothing auto-repeats.
#pragma once

#include <QChar>
#include <QColor>
#include <QWidget>

namespace vitrolux {

class TJoyStick : public QWidget {
    Q_OBJECT
public:
    explicit TJoyStick(QWidget* parent = nullptr);

    QChar Button() const { return button_; }
    // The pressed direction or corner cell, or a null QChar when none is.
    QChar pressedCell() const { return pressed_; }

    QColor ColorMain() const { return colorMain_; }
    void setColorMain(const QColor& colour);
    QColor ColorSek() const { return colorSek_; }
    void setColorSek(const QColor& colour);

    // The cell letter under a point of the widget, or a null QChar.
    QChar cellAt(const QPoint& point) const;
    QRect cellRect(QChar letter) const;

signals:
    void OnDown();
    void OnUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QChar button_{'i'};
    QChar pressed_;
    bool centreHeld_ = false;
    QColor colorMain_{Qt::red};
    QColor colorSek_{Qt::blue};
};

}  // namespace vitrolux
