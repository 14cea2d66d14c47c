// A horizontal slider with a continuous value: Value follows the mouse as a
// double clamped to ValueMin..ValueMax, not snapped to the scale. OnChanged
// fires once, at the release of the left button, when the value changed.
#pragma once

#include <QString>
#include <QWidget>

namespace vitrolux {

class TSlider : public QWidget {
    Q_OBJECT
public:
    explicit TSlider(QWidget* parent = nullptr);

    double Value() const { return value_; }
    void setValue(double value);  // from code: clamped, fires nothing
    double ValueMin() const { return min_; }
    double ValueMax() const { return max_; }
    void setRange(double min, double max);
    int ScalaPart() const { return scalaPart_; }
    void setScalaPart(int parts);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The value that a pointer at widget x selects.
    double valueAt(double x) const;
    // Where the knob's centre sits for a value.
    double positionOf(double value) const;

signals:
    void OnChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double trenchLeft() const;
    double trenchRight() const;

    double value_ = 0.0;
    double min_ = 0.0;
    double max_ = 100.0;
    int scalaPart_ = 10;
    QString caption_;
    bool dragging_ = false;
    double valueAtPress_ = 0.0;
};

}  // namespace vitrolux
