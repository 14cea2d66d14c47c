// The glass of the virtual module, enlarged: each of its 84 x 48 pixels a
// square between the clear and the dark colour of the liquid.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "pcd8544/glass_colour.h"
#include "pcd8544/lcd_glass.h"

namespace vitrolux {

class LcdGlassView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScale = 5;
    static constexpr int kMargin = 12;  // the bezel around the glass
    static inline const QColor kClear{QRgb(kGlassClearRgb)};
    static inline const QColor kDark{QRgb(kGlassDarkRgb)};

    explicit LcdGlassView(QWidget* parent = nullptr);

    void setGlass(const GlassImage& glass);
    // The glass at 1:1, one image pixel per LCD pixel.
    const QImage& image() const { return image_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

// The colour of a pixel of the given darkness (0..255).
QRgb glassColour(std::uint8_t darkness);

}  // namespace vitrolux
