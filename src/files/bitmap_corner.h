// The bitmap import's decoder: the top left 84 x 48 pixels of a BMP file,
// and nothing more. Only the rows and bytes that the corner needs are read
// (run-length data is read through once, in small pieces), so a valid
// bitmap of any size imports in bounded time and memory. No image library.
#pragma once

#include <cstdint>
#include <vector>

#include "files/bitmap_to_grid.h"
#include "files/byte_source.h"
#include "files/import_error_text.h"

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

struct BitmapDecode {
    ImportError error = ImportError::None;  // None, BadBitmap or StreamRead
    BitmapCorner corner;                    // empty for an empty file
};

BitmapDecode decodeBitmapCorner(ByteSource& source);

// The two-level picture's pixel: a one-bit bitmap's own colour, any other
// black (0xFF000000) or white by becomesBlack().
PixelColour twoLevelColour(const BitmapCorner& corner, int x, int y);

// Pixel_Grid from the corner: dark where the two-level pixel is pure black.
PixelGrid gridFromCorner(const BitmapCorner& corner);

}  // namespace vitrolux
