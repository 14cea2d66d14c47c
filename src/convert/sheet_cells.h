// A glyph sheet cut into cells of one size, row by row, each cell a frame
// of the array written: a font's characters, an animation's steps.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "convert/decode_plan.h"
#include "convert/frame_layout.h"

namespace vitrolux {

struct SheetCells {
    std::vector<PixelRect> cells;  // left to right, then top to bottom
    std::string error;             // one line, without the sheet's name
};

// A sheet that is not a whole number of cells on either side is refused,
// as is one of more than `maxCells` cells: a cell cut short at an edge
// would shift the index of every glyph after it.
SheetCells cutSheet(int sheetWidth, int sheetHeight, FrameSize cell, std::size_t maxCells);

// "WxH" (from 1x1 to 84x48) read into `size`; false for anything else.
bool readFrameSize(const std::string& text, FrameSize& size);

}  // namespace vitrolux
