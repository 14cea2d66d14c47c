// A picture of any size turned, flipped and placed on the 84 x 48 glass,
// as the light of each glass pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "convert/picture_steps.h"
#include "model/picture.h"

namespace vitrolux {

// 0xAARRGGBB pixels, row after row, `stride` pixels from one row to the next.
struct ArgbView {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
};

// Row after row: glass pixel (x, y) is element y * 84 + x; 0 black, 1 white.
using LightImage = std::array<double, kCells>;

// The colour laid over white by its alpha, then its luminance with Rec. 601
// weights, from 0 to 1: the same measure as the bitmap import's two-level
// rule, so that light < 0.5 exactly where that rule makes a pixel dark.
double lightOf(std::uint32_t argb);

// The same luminance before the division: 0 .. kFullLuma.
constexpr std::uint32_t kFullLuma = 1000u * 255u * 255u;
inline std::uint32_t lumaOf(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (a == 255) return 255 * (299 * r + 587 * g + 114 * b);
    const auto over = [a](std::uint32_t channel) { return channel * a + 255 * (255 - a); };
    return 299 * over(r) + 587 * over(g) + 114 * over(b);
}

// Rotation first, then the flip, then the placement. Where the picture
// does not reach, the glass is white. Scaling averages the light over the
// area that each glass pixel covers.
LightImage placePicture(const ArgbView& picture, const PlaceOptions& options);

}  // namespace vitrolux
