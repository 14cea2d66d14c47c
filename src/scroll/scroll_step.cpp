#include "scroll/scroll_step.h"

#include <algorithm>

namespace vitrolux {

void Scroll_Step(PixelGrid& grid, std::uint8_t scrollDir) {
    // The grid is stored column after column, so a sideways step rotates
    // the whole array by one column and a vertical step rotates each column.
    switch (scrollDir) {
    case kScrollRight:
        std::rotate(grid.begin(), grid.end() - kRows, grid.end());
        break;
    case kScrollLeft:
        std::rotate(grid.begin(), grid.begin() + kRows, grid.end());
        break;
    case kScrollUp:
        for (auto column = grid.begin(); column != grid.end(); column += kRows)
            std::rotate(column, column + 1, column + kRows);
        break;
    case kScrollDown:
        for (auto column = grid.begin(); column != grid.end(); column += kRows)
            std::rotate(column, column + kRows - 1, column + kRows);
        break;
    default:
        break;
    }
}

std::optional<std::uint8_t> scrollDirForButton(char letter) {
    switch (letter) {
    case 'B': return kScrollUp;
    case 'D': return kScrollLeft;
    case 'F': return kScrollRight;
    case 'H': return kScrollDown;
    default: return std::nullopt;
    }
}

}  // namespace vitrolux
