// How much of a picture a decoder must deliver for the glass: only the
// part that lands on it where the picture is not scaled (crop, center),
// a smaller copy where it is (fit, stretch). So a photo of any size that
// its format allows converts in bounded memory.
#pragma once

#include "convert/picture_steps.h"

namespace vitrolux {

// The turns a file's own orientation (EXIF) asks for, in the order Qt
// applies them: mirror left-right, flip top-bottom, then a quarter turn
// clockwise (a three-quarter turn alone where `rotate270`).
struct FileOrientation {
    bool mirror = false;
    bool flip = false;
    bool rotate90 = false;
    bool rotate270 = false;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct DecodePlan {
    // In the file's own pixels, before its orientation: the part to
    // decode (the whole picture where the placement needs it all).
    PixelRect clip;
    // The size to decode that part at; equal to the clip's for no scaling.
    int width = 0, height = 0;
    bool operator==(const DecodePlan&) const = default;
};

// Pictures with more pixels than this are decoded scaled for fit and
// stretch, to one copy that serves every scaled placement and turn: its
// shorter side `kDecodeOversample` times the glass's width, aspect kept.
constexpr long long kScaledDecodeAbovePixels = 4'000'000;
constexpr int kDecodeOversample = 8;

// The plan for a picture of `width` x `height` file pixels, turned by its
// file orientation, then placed by `place` (its rotation, flip and
// placement).
DecodePlan planDecode(int width, int height, const FileOrientation& orientation, const PlaceOptions& place);

}  // namespace vitrolux
