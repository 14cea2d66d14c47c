// A picture of the module as colours, one pixel per display pixel or
// enlarged: what every command and the window write as PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace vitrolux {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row after row, 0xRRGGBB (a top byte is ignored)

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] &
               0xFFFFFFu;
    }
    bool operator==(const RgbImage&) const = default;
};

// Each pixel becomes a scale x scale block.
RgbImage scaled(const RgbImage& image, int scale);

}  // namespace vitrolux
