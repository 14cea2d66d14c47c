#include "view/grid_painter.h"

#include <QRect>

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
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            box.fillRect(cellRect(x, y), picture.Pixel_Grid[cellIndex(x, y)] == 1
                                             ? colors::clBlack
                                             : colors::clSilver,
                         false);
    box.update();
    Paint_Cursor_Cell(box, picture.Cursor_Pos, colors::clLime);
}

void Paint_Cursor_Cell(PaintBox& box, std::int32_t cursorPos, const QColor& colour) {
    const std::int32_t c = cursorPos % kColumns;  // truncating, as the cursor math wants
    const std::int32_t b = cursorPos / kColumns;
    box.fillRect(QRect(QPoint(8 * c + 1, 64 * b + 1), QPoint(8 * c + 7, 64 * b + 7)), colour);
}

}  // namespace vitrolux
