// The 5 x 7 character set: one glyph per code from 32 to 122, five column
// bytes each, column 0 first. Bit r of a column byte is glyph row r, bit 0
// the top row.
#pragma once

#include <array>
#include <cstdint>

namespace vitrolux {

constexpr int kFirstGlyphCode = 32;
constexpr int kLastGlyphCode = 122;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;  // 91
// Drawn for itself and for every code without a glyph of its own.
constexpr std::uint8_t kCheckerboardCode = 92;

// The glyph of code c begins at byte (c - 32) * 5.
extern const std::array<std::uint8_t, kGlyphCount * kGlyphColumns> Font_5x7;

}  // namespace vitrolux
