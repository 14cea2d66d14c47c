/*
 * Draws lines, rectangles and ellipses into a PixelGrid, fills regions, and lifts, clears and lays
 * down rectangles of cells. The drawing and paste functions write through set(), which drops cells
 * outside the picture. Rectangles and ellipses turn their corners into a CellRect with spanning();
 * copying and clearing clip theirs first. copyCells fills a patch row after row, the order
 * CellPatch::at reads back in pasteCells.
 */
#include "model/grid_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vitrolux {

namespace {

bool inside(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }

void set(PixelGrid& grid, int x, int y, std::int32_t value) {
    if (inside(x, y)) grid[cellIndex(x, y)] = value;
}

// Both ends are included, in either order: x0 = 5, x1 = 2 sets cells 2 to 5.
void row(PixelGrid& grid, int x0, int x1, int y, std::int32_t value) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) set(grid, x, y, value);
}

}  // namespace

// Corners (5, 2) and (1, 4) give x 1, y 2, width 5, height 3; the +1 counts both corner cells.
CellRect CellRect::spanning(Cell a, Cell b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
}

CellRect CellRect::clipped() const {
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, kColumns), bottom = std::min(y + height, kRows);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void drawLine(PixelGrid& grid, Cell a, Cell b, std::int32_t value) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // err holds how far the cell is off the true line, dy being negative; each pass steps x, y or
    // both. From (0, 0) to (3, 1): dx 3, dy -1, err 2, and the cells are (0, 0), (1, 0), (2, 1),
    // (3, 1).
    int err = dx + dy;
    for (Cell c = a;;) {
        set(grid, c.x, c.y, value);
        if (c == b) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            c.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            c.y += sy;
        }
    }
}

void drawRectangle(PixelGrid& grid, Cell a, Cell b, bool filled, std::int32_t value) {
    const CellRect r = CellRect::spanning(a, b);
    const int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
    for (int y = r.y; y <= bottom; ++y) {
        if (filled || y == r.y || y == bottom) {
            row(grid, r.x, right, y, value);
        } else {
            set(grid, r.x, y, value);
            set(grid, right, y, value);
        }
    }
}

// A cell is inside when its centre lies in the ellipse (x/a)^2 + (y/b)^2
// <= 1, a and b half the box's sides, so that the shape touches all four
// sides of a box of any size; a row too thin to hold a centre keeps its
// middle cell. The outline is each inside cell with a side outside.
void drawEllipse(PixelGrid& grid, Cell a, Cell b, bool filled, std::int32_t value) {
    const CellRect r = CellRect::spanning(a, b);
    const double cx = r.x + (r.width - 1) / 2.0, cy = r.y + (r.height - 1) / 2.0;
    const double ra = r.width / 2.0, rb = r.height / 2.0;
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(r.height));
    for (int i = 0; i < r.height; ++i) {
        const double dy = (r.y + i - cy) / rb;
        const double half = ra * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // For a 4 x 4 box at 0, 0: cx 1.5, ra 2; the top row's half is 1.32, giving cells 1 to 2,
        // and the next row's is 1.94, giving cells 0 to 3. The 1e-9 keeps a centre lying exactly
        // on the edge inside despite rounding.
        int left = static_cast<int>(std::ceil(cx - half - 1e-9));
        int right = static_cast<int>(std::floor(cx + half + 1e-9));
        // In a box 2 wide, cx falls between two cells, so a row near the tip can get left above
        // right; that row keeps the cell left of cx.
        if (left > right) left = right = static_cast<int>(std::floor(cx));
        spans[static_cast<std::size_t>(i)] = {left, right};
    }
    const auto in = [&](int x, int i) {
        if (i < 0 || i >= r.height) return false;
        const auto [left, right] = spans[static_cast<std::size_t>(i)];
        return x >= left && x <= right;
    };
    for (int i = 0; i < r.height; ++i) {
        const auto [left, right] = spans[static_cast<std::size_t>(i)];
        for (int x = left; x <= right; ++x)
            if (filled || !in(x - 1, i) || !in(x + 1, i) || !in(x, i - 1) || !in(x, i + 1))
                set(grid, x, r.y + i, value);
    }
}

void floodFill(PixelGrid& grid, Cell start, std::int32_t value) {
    if (!inside(start.x, start.y)) return;
    const std::int32_t from = grid[cellIndex(start.x, start.y)];
    // Filling with the value already there would leave neighbours equal to from after their write,
    // so they would be pushed again forever.
    if (from == value) return;
    std::vector<Cell> todo{start};
    // Each cell takes value as it is pushed, so it stops matching from and is pushed once.
    grid[cellIndex(start.x, start.y)] = value;
    while (!todo.empty()) {
        const Cell c = todo.back();
        todo.pop_back();
        for (const Cell n : {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}}) {
            if (!inside(n.x, n.y) || grid[cellIndex(n.x, n.y)] != from) continue;
            grid[cellIndex(n.x, n.y)] = value;
            todo.push_back(n);
        }
    }
}

CellPatch copyCells(const PixelGrid& grid, CellRect rect) {
    const CellRect r = rect.clipped();
    CellPatch patch{r.width, r.height, {}};
    patch.cells.reserve(static_cast<std::size_t>(r.width * r.height));
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) patch.cells.push_back(grid[cellIndex(x, y)]);
    return patch;
}

void clearCells(PixelGrid& grid, CellRect rect, std::int32_t value) {
    const CellRect r = rect.clipped();
    for (int y = r.y; y < r.y + r.height; ++y) row(grid, r.x, r.x + r.width - 1, y, value);
}

void pasteCells(PixelGrid& grid, const CellPatch& patch, Cell at) {
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x) set(grid, at.x + x, at.y + y, patch.at(x, y));
}

}  // namespace vitrolux
