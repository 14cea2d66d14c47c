// BMP files built in memory for the decoder's tests: a 40-byte info header,
// an optional palette or mask block, then the pixel data as given.
#pragma once

#include <cstdint>
#include <vector>

namespace vitrolux::testing {

struct BmpBuilder {
    std::int32_t width = 84;
    std::int32_t height = 48;  // negative: top-down
    std::uint16_t bits = 1;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<std::uint32_t> masks;    // written after the header, as bit fields need
    std::vector<std::uint8_t> data;      // the pixel data, rows as they lie in the file

    std::uint32_t dataOffset() const {
        return static_cast<std::uint32_t>(14 + 40 + 4 * masks.size() + 4 * palette.size());
    }
    std::uint32_t rowBytes() const { return (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4; }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> b;
        auto put = [&b](std::uint32_t v, int n) {
            for (int k = 0; k < n; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        };
        put('B' | 'M' << 8, 2);
        put(dataOffset() + static_cast<std::uint32_t>(data.size()), 4);
        put(0, 4);
        put(dataOffset(), 4);
        put(40, 4);
        put(static_cast<std::uint32_t>(width), 4);
        put(static_cast<std::uint32_t>(height), 4);
        put(1, 2);
        put(bits, 2);
        put(compression, 4);
        put(static_cast<std::uint32_t>(data.size()), 4);
        put(2835, 4);
        put(2835, 4);
        put(static_cast<std::uint32_t>(palette.size()), 4);
        put(0, 4);
        for (std::uint32_t m : masks) put(m, 4);
        for (std::uint32_t c : palette) put(c, 4);  // B, G, R, 0
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// One-bit pixel data for the picture that `dark` describes, bottom-up
// unless the height is negative: palette index 0 where dark, 1 elsewhere.
template <typename Dark>
std::vector<std::uint8_t> oneBitRows(std::int32_t width, std::int32_t height, Dark dark) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    const std::int32_t rows = height < 0 ? -height : height;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(rowBytes) * rows, 0xFF);
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::size_t row = static_cast<std::size_t>(height < 0 ? y : rows - 1 - y);
        for (std::int32_t x = 0; x < width; ++x)
            if (dark(x, y)) data[row * rowBytes + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
    }
    return data;
}

}  // namespace vitrolux::testing
