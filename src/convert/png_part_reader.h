// A PNG read row by row with libpng, keeping only what the glass needs:
// the rows and columns of a clip, or the whole picture averaged down to a
// small copy. Memory stays a few rows whatever the picture's size, where
// Qt's decoder would hold the whole picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/decode_plan.h"

namespace vitrolux {

struct PngPart {
    enum class Outcome { Read, NotHandled, Failed };
    Outcome outcome = Outcome::NotHandled;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row
    std::string error;                  // Failed: libpng's reason
};

// Decodes `plan.clip` of the PNG in `bytes` at `plan.width` x
// `plan.height` (each pixel the average of the area it covers, laid over
// white). NotHandled for an interlaced PNG, whose first rows need the
// whole file, and for bytes that are no PNG.
PngPart readPngPart(const std::uint8_t* bytes, std::size_t size, const DecodePlan& plan);

}  // namespace vitrolux
