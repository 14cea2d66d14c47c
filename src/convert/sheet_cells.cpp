/*
 * Checks that a glyph sheet divides into whole cells of a valid size, no more than a limit, and
 * lists each cell's rectangle row by row. Each refusal is an error line that names the sheet's
 * size and the cell size. readFrameSize reads a cell size written as "WxH".
 */
#include "convert/sheet_cells.h"

#include <cstdio>

namespace vitrolux {

SheetCells cutSheet(int sheetWidth, int sheetHeight, FrameSize cell, std::size_t maxCells) {
    SheetCells out;
    const std::string sheet = std::to_string(sheetWidth) + " x " + std::to_string(sheetHeight);
    const std::string cellText = std::to_string(cell.width) + "x" + std::to_string(cell.height);
    if (!cell.fits() || sheetWidth <= 0 || sheetHeight <= 0) {
        out.error = sheet + " pixels cannot be cut into " + cellText + " cells";
        return out;
    }
    // A 100-pixel-wide sheet with 12-pixel cells leaves 4 over across and is refused.
    const int acrossLeft = sheetWidth % cell.width, downLeft = sheetHeight % cell.height;
    if (acrossLeft != 0 || downLeft != 0) {
        out.error = sheet + " pixels are not whole " + cellText + " cells: " + std::to_string(acrossLeft) +
                    " left over across, " + std::to_string(downLeft) + " down";
        return out;
    }
    const int across = sheetWidth / cell.width, down = sheetHeight / cell.height;
    // Multiplied as long long so that a large count is compared, not wrapped; an 84 x 48 sheet of
    // 12x8 cells makes 7 x 6 = 42.
    if (static_cast<long long>(across) * down > static_cast<long long>(maxCells)) {
        out.error = sheet + " pixels make " + std::to_string(static_cast<long long>(across) * down) + " " +
                    cellText + " cells, more than " + std::to_string(maxCells);
        return out;
    }
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
            out.cells.push_back({column * cell.width, row * cell.height, cell.width, cell.height});
    return out;
}

bool readFrameSize(const std::string& text, FrameSize& size) {
    FrameSize read;
    char end = 0;
    // The trailing %c makes anything after the height, as in "12x8px", give 3 and be refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &read.width, &read.height, &end) != 2 || !read.fits()) return false;
    size = read;
    return true;
}

}  // namespace vitrolux
