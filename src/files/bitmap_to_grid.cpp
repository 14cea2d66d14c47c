/*
 * Decides which colours become black and copies the top left of a bitmap into the grid.
 */
#include "files/bitmap_to_grid.h"

namespace vitrolux {

bool becomesBlack(PixelColour colour) {
    if (!colour) return false;
    const std::uint32_t c = *colour;
    const std::uint32_t a = c >> 24;
    // Over white: channel * a / 255 + 255 * (255 - a) / 255, kept scaled by 255.
    const auto over = [a](std::uint32_t channel) { return channel * a + 255 * (255 - a); };
    const std::uint32_t r = over((c >> 16) & 0xFF);
    const std::uint32_t g = over((c >> 8) & 0xFF);
    const std::uint32_t b = over(c & 0xFF);
    // 299 R + 587 G + 114 B below half of 1000 * 255 * 255.
    return 299 * r + 587 * g + 114 * b < 1000u * 255u * 255u / 2u;
}

PixelGrid gridFromBitmap(int width, int height, const PixelAccessor& pixel) {
    PixelGrid grid{};
    for (int x = 0; x < kColumns && x < width; ++x)
        for (int y = 0; y < kRows && y < height; ++y) {
            const PixelColour c = pixel(x, y);
            grid[cellIndex(x, y)] = c && (*c & 0xFFFFFFu) == 0 ? 1 : 0;
        }
    return grid;
}

}  // namespace vitrolux
