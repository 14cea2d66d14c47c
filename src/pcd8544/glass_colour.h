// The colour of the glass for a darkness from lcd_glass.h: the clear
// liquid's grey-green mixed towards the dark of a fully driven pixel.
#pragma once

#include <cstdint>

namespace vitrolux {

constexpr std::uint32_t kGlassClearRgb = 0xB4C49E;
constexpr std::uint32_t kGlassDarkRgb = 0x162018;

// 0xFFRRGGBB for a darkness 0 (clear) .. 255 (dark).
constexpr std::uint32_t glassRgb(std::uint8_t darkness) {
    std::uint32_t rgb = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int clear = (kGlassClearRgb >> shift) & 0xFF;
        const int dark = (kGlassDarkRgb >> shift) & 0xFF;
        rgb |= static_cast<std::uint32_t>(clear + (dark - clear) * darkness / 255) << shift;
    }
    return rgb;
}

}  // namespace vitrolux
