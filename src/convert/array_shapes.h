// The frame sizes and byte layouts that an array of bytes with no record
// of its own may hold, known by its length: the whole picture in each
// layout, and the sprite and icon sizes that firmware libraries draw.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "convert/frame_layout.h"

namespace vitrolux {

struct ArrayShape {
    FrameSize size;
    // The layouts that read these bytes alike at this size, the first
    // one used (a single bank of 8 rows is the same in pcd8544 and
    // vertical, for example).
    std::vector<Layout> layouts;
    bool operator==(const ArrayShape&) const = default;
};

// The shapes of `count` bytes among 84 x 48, 8 x 8, 16 x 16, 24 x 24,
// 32 x 32 and 48 x 48, the likeliest first: the whole picture in the
// controller's order (504) or in rows (528), a sprite in rows as
// Adafruit GFX draws it. Empty when none fits.
std::vector<ArrayShape> arrayShapesOf(std::size_t count);

// The likeliest shape of `count` bytes, among those in `layout` when it
// is given; nothing when none fits.
std::optional<ArrayShape> likeliestShape(std::size_t count, std::optional<Layout> layout);

// "16 x 16, rows-msb" ("8 x 8, pcd8544 = vertical = u8x8-tiles").
std::string shapeName(const ArrayShape& shape);

}  // namespace vitrolux
