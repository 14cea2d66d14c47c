// From a decoded bitmap to the picture: the two-level rule for colours and
// the copy of the top left 84 x 48 pixels into Pixel_Grid. Works on a pixel
// accessor so that it needs no image library.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "model/picture.h"

namespace vitrolux {

// 0xAARRGGBB, or nothing for a pixel that has no colour (a palette index
// past the end of the palette).
using PixelColour = std::optional<std::uint32_t>;
using PixelAccessor = std::function<PixelColour(int x, int y)>;

// The switch to one bit a pixel for a colour that is not already black or
// white: the colour laid over white by its alpha, then black when its
// luminance (Rec. 601 weights) is below half, white otherwise. Pure black
// stays black and pure white turns white; no colour turns white.
bool becomesBlack(PixelColour colour);

// Cell (x, y) is 1 where the bitmap's pixel is pure black (red, green and
// blue 0) and 0 everywhere else, outside the bitmap included.
PixelGrid gridFromBitmap(int width, int height, const PixelAccessor& pixel);

}  // namespace vitrolux
