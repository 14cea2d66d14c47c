// The bitmap import's decoder: the top left 84 x 48 pixels of a BMP file,
// and nothing more. Only the rows and bytes that the corner needs are read
// (run-length data is read through once, in small pieces), so a valid
// bitmap of any size imports in bounded time and memory. No image library.
#pragma once

#include "files/bitmap_corner_pixels.h"
#include "files/byte_source.h"
#include "files/import_error_text.h"

namespace vitrolux {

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
