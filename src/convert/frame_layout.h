// A frame's bytes in each layout that firmware uses, and back: the whole
// 84 x 48 picture (504 bytes, 528 in the row layouts) or a sprite of any
// smaller size taken from its top left corner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/picture_steps.h"
#include "model/picture.h"

namespace vitrolux {

using FrameBytes = std::vector<std::uint8_t>;

// A frame's pixels: the picture's top left width x height.
struct FrameSize {
    int width = kColumns;
    int height = kRows;
    // From 1 x 1 to the whole picture.
    bool fits() const;
    bool operator==(const FrameSize&) const = default;
};

// How many bytes a frame takes in the layout: rows padded to whole bytes
// in the row layouts, columns to whole banks of 8 rows in the others, and
// the width to whole tiles in u8x8-tiles.
std::size_t frameSize(Layout layout, FrameSize size = {});

// A cell other than 0 counts as dark; in the column layouts of the whole
// picture foreign cell values pack exactly as Pack_Pixel_Grid packs them.
// Padding bits are 0.
FrameBytes packFrame(const PixelGrid& grid, Layout layout, FrameSize size = {});
// `bytes` holds frameSize(layout, size) bytes; the frame lands in the top
// left corner of an otherwise light picture.
PixelGrid unpackFrame(const FrameBytes& bytes, Layout layout, FrameSize size = {});

// "pcd8544", "vertical", "rows-msb", "rows-lsb", "u8x8-tiles".
const char* layoutName(Layout layout);
// Those names, and the libraries' names for the same orders:
// "adafruit-gfx" (rows-msb), "u8g2-xbm" (rows-lsb).
std::optional<Layout> layoutFromName(const std::string& name);
std::vector<std::string> layoutNames();
// One line for the comment of a C array.
const char* layoutDescription(Layout layout);

}  // namespace vitrolux
