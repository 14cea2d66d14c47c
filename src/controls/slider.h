// A horizontal slider with a continuous value: while the left button is
// held, Value follows the pointer as a double clamped to ValueMin..ValueMax,
// not snapped to the scale. OnChanged fires once, at the release, when the
// value differs from the one at the press; never while dragging and never
// for a value set from code.
//
// Drawn on the tooltip colour inside a raised bevel: an optional caption and
// the two end labels in black, a red scale of ScalaPart divisions, an olive
// lowered trench and a yellow knob across it (grey while disabled).
#pragma once

#include <QString>
#include <QWidget>

namespace vitrolux {

class TSlider : public QWidget {
    Q_OBJECT
public:
    explicit TSlider(QWidget* parent = nullptr);

    double Value() const { return value_; }
    void setValue(double value);  // clamped; fires nothing
    double ValueMin() const { return min_; }
    double ValueMax() const { return max_; }
    // A maximum below the minimum is taken as the minimum.
    void setRange(double min, double max);
    int ScalaPart() const { return scalaPart_; }
    void setScalaPart(int parts);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The value that a pointer at widget x selects.
    double valueAt(double x) const;
    // Where the knob's centre sits for a value.
    double positionOf(double value) const;
    // The knob as painted now.
    QRect knobRect() const;

    QSize sizeHint() const override { return {153, 33}; }
    QSize minimumSizeHint() const override { return {40, 25}; }

signals:
    void OnChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Geometry;
    Geometry geometry() const;

    double value_ = 0.0;
    double min_ = 0.0;
    double max_ = 100.0;
    int scalaPart_ = 10;
    QString caption_;
    bool dragging_ = false;
    double valueAtPress_ = 0.0;
};

}  // namespace vitrolux
