/*
 * Tests how a Picture's grid of cells and its LCD_Ram bytes turn into each other. From the cases
 * below, cell (x, y) goes to byte (y / 8) * 84 + x, at bit y % 8. Pack_Pixel_Grid adds each cell's
 * value shifted to its bit and keeps the low 8 bits of the sum. Unpack_LCD_Ram writes 0 or 1 into
 * every cell. Clear_LCD_Ram zeroes the bytes and leaves the grid and the cursor as they are.
 */
#include "model/picture.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vitrolux {
namespace {

struct GridPixelCase {
    int x, y;
    int index;
    std::uint8_t value;
};

void PrintTo(const GridPixelCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ") -> LCD_Ram[" << c.index << "] = " << int(c.value);
}

class SinglePixelPack : public ::testing::TestWithParam<GridPixelCase> {};

TEST_P(SinglePixelPack, SetsOneBitOfOneByte) {
    const GridPixelCase c = GetParam();
    Picture p;
    // For case (5,13): 13 / 8 = 1, so the byte is 84 + 5 = 89, and 13 % 8 = 5 gives bit 5, which
    // is 32.
    p.Pixel_Grid[cellIndex(c.x, c.y)] = 1;
    Pack_Pixel_Grid(p);
    for (int i = 0; i < kRamBytes; ++i)
        EXPECT_EQ(p.LCD_Ram[i], i == c.index ? c.value : 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Corners, SinglePixelPack,
                         ::testing::Values(GridPixelCase{0, 0, 0, 1}, GridPixelCase{83, 47, 503, 128},
                                           GridPixelCase{5, 13, 89, 32}),
    ::vitrolux::testing::CaseName{});

TEST(Pack, AllLightAndAllDark) {
    Picture p;
    Pack_Pixel_Grid(p);
    for (auto b : p.LCD_Ram) EXPECT_EQ(b, 0);
    // When every cell is 1, all eight bits of each byte are set, so every byte is 255.
    p.Pixel_Grid.fill(1);
    Pack_Pixel_Grid(p);
    for (auto b : p.LCD_Ram) EXPECT_EQ(b, 255);
}

TEST(Pack, ForeignCellValuesCarryAndWrap) {
    Picture p;
    // A cell of 2 in row 8 + 3 sets bit 4 of byte 84; with bit 4 already set
    // by the cell below it, the bits carry into bit 5.
    p.Pixel_Grid[cellIndex(0, 11)] = 2;
    // Byte 85 is column 1 of bank 1; the 2 in row 11 adds 16, the 1 in row 12 adds another 16, and
    // the sum is 0x20.
    p.Pixel_Grid[cellIndex(1, 11)] = 2;
    p.Pixel_Grid[cellIndex(1, 12)] = 1;
    // 256 adds nothing; an extreme value must not overflow.
    p.Pixel_Grid[cellIndex(2, 0)] = 256;
    p.Pixel_Grid[cellIndex(3, 7)] = INT32_MIN;
    p.Pixel_Grid[cellIndex(3, 6)] = INT32_MAX;
    Pack_Pixel_Grid(p);
    EXPECT_EQ(p.LCD_Ram[84], 0x10);
    EXPECT_EQ(p.LCD_Ram[85], 0x20);
    EXPECT_EQ(p.LCD_Ram[2], 0);
    // INT32_MAX << 6 keeps its low byte 0xC0; INT32_MIN << 7 keeps 0.
    EXPECT_EQ(p.LCD_Ram[3], 0xC0);
}

TEST(Unpack, BankByteBecomesEightDarkCells) {
    Picture p;
    // The 7 in every cell shows that unpacking writes every cell, not only the dark ones.
    p.Pixel_Grid.fill(7);  // whatever was there, unpack leaves only 0 and 1
    // Byte 84 is column 0 of bank 1, which holds rows 8 to 15.
    p.LCD_Ram[84] = 255;
    Unpack_LCD_Ram(p);
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            EXPECT_EQ(p.Pixel_Grid[cellIndex(x, y)], (x == 0 && y >= 8 && y <= 15) ? 1 : 0);
}

TEST(RoundTrip, UnpackThenPackAndPackThenUnpack) {
    Picture p;
    // i * 37 + 11 wraps modulo 256, which gives varied bit patterns across all 504 bytes.
    for (int i = 0; i < kRamBytes; ++i) p.LCD_Ram[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const LcdRam original = p.LCD_Ram;
    Unpack_LCD_Ram(p);
    const PixelGrid grid = p.Pixel_Grid;
    Pack_Pixel_Grid(p);
    // Packing a grid that holds only 0 and 1 gives back the exact bytes, and unpacking again gives
    // back the same grid.
    EXPECT_EQ(p.LCD_Ram, original);
    Unpack_LCD_Ram(p);
    EXPECT_EQ(p.Pixel_Grid, grid);
}

// Clearing touches only the RAM bytes; the grid cell and Cursor_Pos keep their values.
TEST(Clear, ZeroesRamOnly) {
    Picture p;
    p.LCD_Ram.fill(9);
    p.Pixel_Grid[5] = 1;
    p.Cursor_Pos = 42;
    Clear_LCD_Ram(p);
    for (auto b : p.LCD_Ram) EXPECT_EQ(b, 0);
    EXPECT_EQ(p.Pixel_Grid[5], 1);
    EXPECT_EQ(p.Cursor_Pos, 42);
}

}  // namespace
}  // namespace vitrolux
