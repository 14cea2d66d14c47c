// The top left corner of a bitmap as the decoder fills it: its size, its
// palette and a colour, or none, a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "files/bitmap_to_grid.h"

namespace vitrolux {

// Run-length data is the one part read through whole; beyond this many
// bytes of it a bitmap is refused rather than read for seconds.
constexpr std::uint64_t kMaxRleDataBytes = std::uint64_t{32} << 20;

struct BitmapCorner {
    int width = 0;   // the corner's size: the bitmap's, at most 84 x 48
    int height = 0;
    bool oneBit = false;             // 1 bit a pixel: the two-level switch leaves it as it is
    std::vector<std::uint32_t> palette;  // 0xFFRRGGBB, as the file gives it
    // Row after row. No colour where the file ends before the pixel (a cut
    // file, skipped run-length pixels) or its index is past the palette:
    // such pixels are light.
    std::vector<PixelColour> pixels;

    PixelColour at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // A palette index's colour; none past the end of the palette.
    PixelColour paletteColour(std::uint32_t index) const {
        return index < palette.size() ? PixelColour{palette[index]} : std::nullopt;
    }
    bool empty() const { return width == 0; }
};

}  // namespace vitrolux
