#include "view/lcd_glass_view.h"

#include <QPainter>

#include "pcd8544/glass_colour.h"

namespace vitrolux {

QRgb glassColour(std::uint8_t darkness) { return glassRgb(darkness); }

LcdGlassView::LcdGlassView(QWidget* parent)
    : QWidget(parent), image_(kColumns, kRows, QImage::Format_RGB32) {
    image_.fill(glassColour(0));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Écran du module"));
}

QSize LcdGlassView::sizeHint() const {
    return {kColumns * kScale + 2 * kMargin, kRows * kScale + 2 * kMargin};
}

void LcdGlassView::setGlass(const GlassImage& glass) {
    for (int y = 0; y < kRows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < kColumns; ++x) line[x] = glassColour(glass[y * kColumns + x]);
    }
    update();
}

void LcdGlassView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x30, 0x30, 0x30));  // bezel
    // Nearest-neighbour scaling keeps every LCD pixel a sharp square.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(kMargin, kMargin, kColumns * kScale, kRows * kScale), image_);
}

}  // namespace vitrolux
