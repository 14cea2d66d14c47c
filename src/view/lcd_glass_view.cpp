/*
 * Keeps a kColumns x kRows RGB32 image, one pixel per LCD pixel, which setGlass rewrites from
 * darkness bytes. paintEvent draws that image, scaled, in a centred rectangle inside a dark bezel.
 * The drawing scale comes from the widget's size, while the size hints come from preferred_.
 */
#include "view/lcd_glass_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "pcd8544/glass_colour.h"

namespace vitrolux {

QRgb glassColour(std::uint8_t darkness) { return glassRgb(darkness); }

LcdGlassView::LcdGlassView(QWidget* parent)
    : QWidget(parent), image_(kColumns, kRows, QImage::Format_RGB32) {
    image_.fill(glassColour(0));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Écran du module"));
}

QSize LcdGlassView::sizeForScale(int scale) {
    return {kColumns * scale + 2 * kMargin, kRows * scale + 2 * kMargin};
}

QSize LcdGlassView::sizeHint() const { return sizeForScale(preferred_); }

QSize LcdGlassView::minimumSizeHint() const { return sizeForScale(minScale()); }

int LcdGlassView::minScaleFor(double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Non-positive ratios count as 1. The epsilon keeps exact quotients from rounding up: ratio 1
    // gives 3, ratio 1.5 gives 2, ratio 1.25 gives ceil(2.4) = 3, and ratio 2 gives ceil(1.5) = 2.
    return std::clamp(static_cast<int>(std::ceil(3.0 / ratio - 1e-9)), kLeastScale, kMinScale);
}

void LcdGlassView::setPreferredScale(int scale) {
    scale = std::clamp(scale, kLeastScale, kMaxScale);
    if (scale == preferred_) return;
    preferred_ = scale;
    updateGeometry();
}

int LcdGlassView::scale() const {
    const int byWidth = (width() - 2 * kMargin) / kColumns;
    const int byHeight = (height() - 2 * kMargin) / kRows;
    // For example, 444 pixels wide gives (444 - 24) / 84 = 5. In a widget too small for minScale,
    // the scale is still raised to minScale and the glass overflows.
    return std::clamp(std::min(byWidth, byHeight), minScale(), kMaxScale);
}

QRect LcdGlassView::glassRect() const {
    const int s = scale();
    const QSize size(kColumns * s, kRows * s);
    // When the glass is wider than the widget, the offsets go negative and the glass is cut
    // equally on both sides.
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void LcdGlassView::setGlass(const GlassImage& glass) {
    for (int y = 0; y < kRows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        // The darkness bytes are row-major, y * kColumns + x.
        for (int x = 0; x < kColumns; ++x) line[x] = glassColour(glass[y * kColumns + x]);
    }
    update();
}

void LcdGlassView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QRect glass = glassRect();
    // The bezel extends kMargin on each side of the glass.
    p.fillRect(glass.adjusted(-kMargin, -kMargin, kMargin, kMargin), QColor(0x30, 0x30, 0x30));
    // Nearest-neighbour scaling keeps every LCD pixel a sharp square.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(glass, image_);
}

}  // namespace vitrolux
