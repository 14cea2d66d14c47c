// Animated GIFs for tests: Qt reads GIF but does not write it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/picture.h"

namespace vitrolux::testing {

// A GIF of 84 x 48 frames, each with its delay in hundredths of a second:
// two colours (0 white, 1 black), LZW codes of 3 bits with a clear code
// before every pixel so that the code size never grows.
inline std::string animatedGif(const std::vector<std::pair<PixelGrid, int>>& frames) {
    std::string g = "GIF89a";
    const auto word = [&g](int v) {
        g += static_cast<char>(v & 0xFF);
        g += static_cast<char>(v >> 8);
    };
    word(84);
    word(48);
    g += "\xF1";  // global colour table of 4 entries
    g += '\0';
    g += '\0';
    g += std::string("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\x40\x40\x40", 12);
    g += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const auto& [grid, delay] : frames) {
        g += std::string("\x21\xF9\x04\x00", 4);
        word(delay);
        g += std::string("\x00\x00", 2);
        g += '\x2C';
        word(0);
        word(0);
        word(84);
        word(48);
        g += '\0';
        g += '\x02';  // minimum code size
        std::string data;
        std::uint32_t bits = 0;
        int count = 0;
        const auto code = [&](int c) {
            bits |= static_cast<std::uint32_t>(c) << count;
            count += 3;
            while (count >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                code(4);
                code(grid[cellIndex(x, y)] != 0 ? 1 : 0);
            }
        code(5);
        if (count > 0) data += static_cast<char>(bits & 0xFF);
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            g += static_cast<char>(block.size());
            g += block;
        }
        g += '\0';
    }
    g += ';';
    return g;
}

}  // namespace vitrolux::testing
