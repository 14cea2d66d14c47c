// Run-length data (RLE8, RLE4) into the bitmap's top left corner. The
// data runs bottom-up, so the corner's rows are the last ones: the stream is
// read through in small pieces, but only the corner's pixels are decoded.
// Pixels that the stream skips or never reaches stay without colour.
#pragma once

#include "files/bitmap_corner_pixels.h"
#include "files/byte_source.h"
#include "files/import_error_text.h"
#include "files/bmp_header.h"

namespace vitrolux {

// `corner` comes sized, without colours, with its palette. None, or
// StreamRead when a read fails.
ImportError readRunLengths(ByteSource& source, const BmpHeader& header, BitmapCorner& corner);

}  // namespace vitrolux
