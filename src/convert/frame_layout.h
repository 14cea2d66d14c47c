// The 504 bytes of a frame in each layout that firmware uses, and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/picture_steps.h"
#include "model/picture.h"

namespace vitrolux {

// 504 bytes in the column layouts, 528 in the row layouts.
using FrameBytes = std::vector<std::uint8_t>;

constexpr int kRowBytes = (kColumns + 7) / 8;  // 11 bytes a row in the row layouts

// How many bytes a frame takes in the layout.
std::size_t frameSize(Layout layout);

// A cell other than 0 counts as dark; in the pcd8544 layout foreign cell
// values pack exactly as Pack_Pixel_Grid packs them.
FrameBytes packFrame(const PixelGrid& grid, Layout layout);
// `bytes` holds frameSize(layout) bytes.
PixelGrid unpackFrame(const FrameBytes& bytes, Layout layout);

// "pcd8544", "vertical", "rows-msb", "rows-lsb".
const char* layoutName(Layout layout);
std::optional<Layout> layoutFromName(const std::string& name);
// One line for the comment of a C array.
const char* layoutDescription(Layout layout);

}  // namespace vitrolux
