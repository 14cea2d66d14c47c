// The two copies of the 84 x 48 picture and the text cursor.
//
// Pixel_Grid is the editing model: one signed 32-bit cell per pixel, stored
// column after column (cell x, y is element x * 48 + y), 1 dark and 0 light.
// LCD_Ram is the image of the PCD8544's display memory in horizontal
// addressing: byte bank * 84 + column, bit k the pixel in row bank * 8 + k.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vitrolux {

constexpr int kColumns = 84;
constexpr int kRows = 48;
constexpr int kBanks = kRows / 8;
constexpr int kCells = kColumns * kRows;      // 4032
constexpr int kRamBytes = kColumns * kBanks;  // 504

using PixelGrid = std::array<std::int32_t, kCells>;
using LcdRam = std::array<std::uint8_t, kRamBytes>;

constexpr int cellIndex(int x, int y) { return x * kRows + y; }

struct Picture {
    PixelGrid Pixel_Grid{};
    LcdRam LCD_Ram{};
    std::int32_t Cursor_Pos = 0;
};

void Clear_LCD_Ram(Picture& picture);

// LCD_Ram from Pixel_Grid. Each byte is the low 8 bits of
// sum(cell(x, 8b + k) << k), so cells other than 0 and 1 (only a foreign
// picture file holds those) carry into higher bits and wrap as unsigned.
void Pack_Pixel_Grid(Picture& picture);

// The byte that packing gives for one bank and column, shared with the
// picture listing, which computes the same bytes without touching LCD_Ram.
std::uint8_t packedByte(const PixelGrid& grid, int bank, int column);

// Pixel_Grid from LCD_Ram: every cell becomes 0 or 1.
void Unpack_LCD_Ram(Picture& picture);

}  // namespace vitrolux
