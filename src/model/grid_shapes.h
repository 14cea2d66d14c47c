// Shapes drawn into the picture's cells, and rectangles of cells lifted
// out and laid down again: what the bench's drawing tools and its
// selection do, with no window. Cells outside the 84 x 48 picture are left
// out, so a shape may start or end anywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "model/picture.h"

namespace vitrolux {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// The rectangle with corners `a` and `b`, both included, in either order.
struct CellRect {
    int x = 0, y = 0, width = 0, height = 0;
    static CellRect spanning(Cell a, Cell b);
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Cell c) const { return c.x >= x && c.x < x + width && c.y >= y && c.y < y + height; }
    // The part inside the picture.
    CellRect clipped() const;
    bool operator==(const CellRect&) const = default;
};

// Every cell of the straight line from `a` to `b`, ends included
// (Bresenham: one cell a column or a row, whichever is longer).
void drawLine(PixelGrid& grid, Cell a, Cell b, std::int32_t value);

// The rectangle with corners `a` and `b`: its outline, or all of it.
void drawRectangle(PixelGrid& grid, Cell a, Cell b, bool filled, std::int32_t value);

// The ellipse inscribed in the rectangle with corners `a` and `b`: its
// outline (closed, no gaps), or all of it.
void drawEllipse(PixelGrid& grid, Cell a, Cell b, bool filled, std::int32_t value);

// The region of cells that share the value of `start` and touch it side
// by side (not by corners) takes `value`.
void floodFill(PixelGrid& grid, Cell start, std::int32_t value);

// A rectangle of cells lifted out of a picture, row after row.
struct CellPatch {
    int width = 0, height = 0;
    std::vector<std::int32_t> cells;
    bool empty() const { return width <= 0 || height <= 0; }
    std::int32_t at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
};

// The cells of `rect` (clipped to the picture).
CellPatch copyCells(const PixelGrid& grid, CellRect rect);

// The cells of `rect` set to `value`.
void clearCells(PixelGrid& grid, CellRect rect, std::int32_t value);

// `patch` laid with its top left at `at`; what falls outside is left out.
void pasteCells(PixelGrid& grid, const CellPatch& patch, Cell at);

}  // namespace vitrolux
