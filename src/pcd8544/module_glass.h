// What a module's glass shows: the virtual module's glass as colours, and
// the glass of a module switched on as the window does and showing a
// given picture.
#pragma once

#include <array>
#include <cstdint>

#include "model/picture.h"
#include "pcd8544/lcd_glass.h"

namespace vitrolux {

// 0xAARRGGBB, row after row.
using RgbPicture = std::array<std::uint32_t, kCells>;

RgbPicture glassColours(const GlassImage& glass);

// Black on white, one colour per cell.
RgbPicture blackOnWhite(const PixelGrid& grid);

// The virtual module, switched on as the window does (its waits skipped)
// and sent `grid` as one frame: its glass afterwards.
GlassImage glassShowing(const PixelGrid& grid);

}  // namespace vitrolux
