#include "view/grid_painter.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstring>

#include "controls/colors.h"
#include "view/paint_box.h"

namespace vitrolux {

QRect cellRect(int x, int y) {
    return QRect(QPoint(kCellPitch * x + 1, kCellPitch * y + 1),
                 QPoint(kCellPitch * x + 7, kCellPitch * y + 7));
}

void PaintBox1Paint(PaintBox& box, const Picture& picture) {
    const int w = box.canvas().width();
    const int h = box.canvas().height();
    const int cellW = w / kColumns;
    const int cellH = h / kRows;
    const QColor& pen = colors::clWhite;
    // Outer frame through the corners at width - 1 and height - 1.
    box.drawLine({0, 0}, {w - 1, 0}, pen);
    box.drawLine({w - 1, 0}, {w - 1, h - 1}, pen);
    box.drawLine({w - 1, h - 1}, {0, h - 1}, pen);
    box.drawLine({0, h - 1}, {0, 0}, pen);
    for (int j = 1; j <= kColumns - 1; ++j) box.drawLine({cellW * j, 1}, {cellW * j, h - 2}, pen);
    for (int j = 1; j <= h / cellH - 1; ++j) box.drawLine({1, cellH * j}, {w - 2, cellH * j}, pen);
    Paint_Cells(box, picture);
}

void Paint_Cells(PaintBox& box, const Picture& picture) {
    // Straight into the scan lines: the same pixels as a filled rectangle per
    // cell, without a call per cell. Each band of cells is laid out once in
    // a scan line of its own and copied to its seven rows whole; only the
    // grid-line pixels between the cells are taken from each row first, so
    // they stay as they are.
    QImage& image = box.surface();
    const QRgb dark = colors::clBlack.rgb();
    const QRgb light = colors::clSilver.rgb();
    constexpr int kSide = kCellPitch - 1;  // a cell's 7 pixels
    constexpr int kSpan = kColumns * kCellPitch;
    const int width = image.width();
    const int height = image.height();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    QRgb band[kSpan];
    for (int y = 0; y < kRows; ++y) {
        const int top = kCellPitch * y + 1;
        const int bottom = std::min(top + kSide - 1, height - 1);
        for (int x = 0; x < kColumns; ++x)
            std::fill_n(band + kCellPitch * x + 1, kSide,
                        picture.Pixel_Grid[cellIndex(x, y)] == 1 ? dark : light);
        for (int row = top; row <= bottom; ++row) {
            auto* line = reinterpret_cast<QRgb*>(bits + row * stride);
            if (width >= kSpan) {
                for (int x = 0; x < kSpan; x += kCellPitch) band[x] = line[x];
                std::memcpy(line, band, sizeof band);
            } else {  // a box narrower than the grid: cut at its edge
                for (int x = 1; x < width; x += kCellPitch)
                    std::copy_n(band + x, std::min(kSide, width - x), line + x);
            }
        }
    }
    box.update();
    Paint_Cursor_Cell(box, picture.Cursor_Pos, colors::clLime);
}

void Paint_Cursor_Cell(PaintBox& box, std::int32_t cursorPos, const QColor& colour) {
    const std::int32_t c = cursorPos % kColumns;  // truncating, as the cursor math wants
    const std::int32_t b = cursorPos / kColumns;
    box.fillRect(QRect(QPoint(8 * c + 1, 64 * b + 1), QPoint(8 * c + 7, 64 * b + 7)), colour);
}

}  // namespace vitrolux
