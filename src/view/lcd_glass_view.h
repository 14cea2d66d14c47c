// The glass of the virtual module, enlarged: each of its 84 x 48 pixels a
// square between the clear and the dark colour of the liquid. It takes the
// room its window gives it and draws at the largest whole scale that fits,
// never below 3 device pixels per module pixel (kMinScale on a plain
// screen, 2 on a scaled one), nearest neighbour, so every pixel stays sharp.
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
    static constexpr int kMinScale = 3;    // on a screen of ratio 1
    static constexpr int kLeastScale = 2;  // on any screen
    static constexpr int kMaxScale = 12;
    static constexpr int kDefaultScale = 5;
    static constexpr int kMargin = 12;  // the bezel around the glass
    static inline const QColor kClear{QRgb(kGlassClearRgb)};
    static inline const QColor kDark{QRgb(kGlassDarkRgb)};

    explicit LcdGlassView(QWidget* parent = nullptr);

    void setGlass(const GlassImage& glass);
    // The glass at 1:1, one image pixel per LCD pixel.
    const QImage& image() const { return image_; }

    // The scale the view asks its layout for.
    void setPreferredScale(int scale);
    int preferredScale() const { return preferred_; }
    // The scale it draws at in its current size.
    int scale() const;
    // Where the pixels are drawn, in widget coordinates.
    QRect glassRect() const;

    // The smallest scale on a screen of that device pixel ratio, and on the
    // view's own screen.
    static int minScaleFor(double devicePixelRatio);
    int minScale() const { return minScaleFor(devicePixelRatioF()); }

    // The widget size that shows the glass at `scale`.
    static QSize sizeForScale(int scale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    int preferred_ = kDefaultScale;
};

// The colour of a pixel of the given darkness (0..255).
QRgb glassColour(std::uint8_t darkness);

}  // namespace vitrolux
