// A four-way joystick of nine lettered cells, row by row "A" "B" "C" /
// "D" "E" "F" / "G" "H" "I". B, D, F and H carry arrows up, left, right
// and down in ColorMain, the corners diagonal arrows in ColorSek, the centre
// a round symbol. Button holds the letter of the last change of a cell:
// upper case when it was pressed, lower case when it was released; "i" at
// start.
//
// With no lock, no all-up and no auto-repeat:
// - a press (any mouse button) on a direction or corner cell that is not
//   pressed releases the pressed one (its lower-case letter, OnUp) and then
//   presses the new one (upper-case letter, OnDown);
// - a press on the cell already pressed releases it (lower case, OnUp only);
// - the centre cell is pressed while the mouse is held ("E", OnDown) and
//   released at the release ("e", OnUp); it leaves a pressed cell pressed.
// Further buttons pressed during the same gesture are ignored; a press on
// the frame between cells does nothing.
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
    bool centreHeld() const { return centreHeld_; }

    QColor ColorMain() const { return colorMain_; }
    void setColorMain(const QColor& colour);
    QColor ColorSek() const { return colorSek_; }
    void setColorSek(const QColor& colour);

    // The cell letter (upper case) under a point of the widget, or a null
    // QChar on the frame.
    QChar cellAt(const QPoint& point) const;
    // Cell of a letter in either case; empty for anything but A..I.
    QRect cellRect(QChar letter) const;

    QSize sizeHint() const override { return {80, 80}; }
    QSize minimumSizeHint() const override { return {38, 38}; }

signals:
    void OnDown();
    void OnUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setButton(QChar letter);

    QChar button_{'i'};
    QChar pressed_;
    bool centreHeld_ = false;
    bool gesture_ = false;  // a mouse button is held since a press of ours
    QColor colorMain_{Qt::red};
    QColor colorSek_{Qt::blue};
};

}  // namespace vitrolux
