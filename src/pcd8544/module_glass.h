// What convert and send draw as PNG: the picture black on white, or the
// glass of a module switched on as the window does and showing it, both
// through the core's one renderer and palette.
#pragma once

#include "model/picture.h"
#include "model/rgb_image.h"
#include "pcd8544/glass_picture.h"

namespace vitrolux {

// Black on white, one colour per cell.
RgbImage blackOnWhite(const PixelGrid& grid);

// A module after the window's power-up (supply, reset, the six
// initialisation commands) with `grid` in its RAM.
ModuleState moduleShowing(const PixelGrid& grid);

}  // namespace vitrolux
