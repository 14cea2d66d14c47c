// The six module lines as small LEDs with their names: lit while the line
// is high.
#pragma once

#include <QWidget>
#include <cstdint>

namespace vitrolux {

class LineLedsView : public QWidget {
    Q_OBJECT
public:
    explicit LineLedsView(QWidget* parent = nullptr);

    // The data register's value; bits as in the pin map.
    void setLevels(std::uint8_t lines);
    std::uint8_t levels() const { return levels_; }

    QSize sizeHint() const override;

    // The tooltip for the point: the line there, its level and its use.
    QString toolTipAt(const QPoint& at) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t levels_ = 0;
};

}  // namespace vitrolux
