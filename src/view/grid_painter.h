// The enlarged 84 x 48 grid: cell (x, y) is the 7 x 7 pixels from
// (8x + 1, 8y + 1); the pixel column 8x and row 8y belong to the white grid
// lines. A cell of 1 is black, any other value silver; the cursor cell lime.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

#include "model/picture.h"

namespace vitrolux {

class PaintBox;

constexpr int kCellPitch = 8;

// The 7 x 7 pixels of cell (x, y), from (8x + 1, 8y + 1) to (8x + 7, 8y + 7).
QRect cellRect(int x, int y);

// Frame, grid lines, then every cell and the cursor.
void PaintBox1Paint(PaintBox& box, const Picture& picture);
// Every cell from Pixel_Grid, then the cursor cell in lime.
void Paint_Cells(PaintBox& box, const Picture& picture);
// Fills the cell that Cursor_Pos designates (column pos mod 84, top row of
// its bank). Pixel_Grid is not looked at.
void Paint_Cursor_Cell(PaintBox& box, std::int32_t cursorPos, const QColor& colour);

}  // namespace vitrolux
