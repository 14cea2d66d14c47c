// The editing grid's drawing surface: a backing image that keeps whatever is
// painted into it until it is painted again, blitted on every expose.
#pragma once

#include <QImage>
#include <QWidget>

namespace vitrolux {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // What the box shows, pixel for pixel.
    const QImage& canvas() const { return canvas_; }
    // The same for painters that write its scan lines themselves; they call
    // update() when done.
    QImage& surface() { return canvas_; }

    // Filled rectangle (QRect's inclusive corners), clipped to the box. Pass
    // false to skip scheduling a repaint, when the caller repaints the whole
    // box afterwards.
    void fillRect(const QRect& rect, const QColor& colour, bool scheduleRepaint = true);
    // A 1-pixel line from `from` up to, but not including, `to`.
    void drawLine(QPoint from, QPoint to, const QColor& colour);
    // Grows the canvas to the widget's size if that ever changes.
    void resizeEvent(QResizeEvent* event) override;

    // True from a left press on the box to the release of that button.
    bool drawing() const { return dragging_; }

signals:
    // The left button went down on the box, or the pointer moved over it
    // while held: the gesture of mouse drawing. x and y always lie inside
    // the box.
    void OnDragOver(int x, int y);
    // A stroke of mouse drawing begins (before its first OnDragOver) and
    // ends, whether by the release or by the loss of the mouse.
    void strokeStarted();
    void strokeEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The gesture keeps the mouse through Qt's implicit grab: every move
    // and the release come here wherever the pointer is, so no other
    // control sees a press or release of it.
    void startDrawing(QMouseEvent* event);
    void endDrawing();
    // The drag cursor over the box, the no-drop cursor elsewhere.
    void showCursor(Qt::CursorShape shape);
    QImage canvas_;
    bool dragging_ = false;
};

}  // namespace vitrolux
