#include "model/picture.h"

namespace vitrolux {

void Clear_LCD_Ram(Picture& picture) { picture.LCD_Ram.fill(0); }

std::uint8_t packedByte(const PixelGrid& grid, int bank, int column) {
    // Unsigned arithmetic keeps foreign cell values well defined: the sum
    // wraps modulo 2^32 and only its low 8 bits are kept anyway.
    std::uint32_t sum = 0;
    const int base = cellIndex(column, bank * 8);
    for (int k = 0; k < 8; ++k)
        sum += static_cast<std::uint32_t>(grid[base + k]) << k;
    return static_cast<std::uint8_t>(sum & 0xFFu);
}

void Pack_Pixel_Grid(Picture& picture) {
    for (int x = 0; x < kColumns; ++x)
        for (int b = 0; b < kBanks; ++b)
            picture.LCD_Ram[b * kColumns + x] = packedByte(picture.Pixel_Grid, b, x);
}

void Unpack_LCD_Ram(Picture& picture) {
    for (int x = 0; x < kColumns; ++x)
        for (int b = 0; b < kBanks; ++b) {
            const std::uint8_t byte = picture.LCD_Ram[b * kColumns + x];
            for (int k = 0; k < 8; ++k)
                picture.Pixel_Grid[cellIndex(x, b * 8 + k)] = (byte >> k) & 1;
        }
}

}  // namespace vitrolux
