// Each layout's bytes against pixels set one by one, with the expected
// bytes written out by hand from the layouts' definitions.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "convert/frame_layout.h"
#include "case_name.h"

namespace vitrolux {
namespace {

struct Pixel {
    int x, y;
};

struct LayoutCase {
    const char* what;
    Layout layout;
    std::vector<Pixel> pixels;
    std::map<int, std::uint8_t> expected;  // every other byte is 0
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << layoutName(c.layout) << " " << c.what; }

std::vector<Pixel> row(int y) {
    std::vector<Pixel> p;
    for (int x = 0; x < 84; ++x) p.push_back({x, y});
    return p;
}
std::vector<Pixel> column(int x) {
    std::vector<Pixel> p;
    for (int y = 0; y < 48; ++y) p.push_back({x, y});
    return p;
}
std::map<int, std::uint8_t> bytesAt(int first, int step, int count, std::uint8_t value,
                                    std::map<int, std::uint8_t> more = {}) {
    for (int i = 0; i < count; ++i) more[first + i * step] = value;
    return more;
}

class LayoutBytes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutBytes, PackAndUnpack) {
    const LayoutCase& c = GetParam();
    PixelGrid grid{};
    for (const Pixel& p : c.pixels) grid[cellIndex(p.x, p.y)] = 1;
    const FrameBytes bytes = packFrame(grid, c.layout);
    ASSERT_EQ(bytes.size(), c.layout == Layout::Pcd8544 || c.layout == Layout::Vertical ? 504u : 528u);
    ASSERT_EQ(bytes.size(), frameSize(c.layout));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto it = c.expected.find(static_cast<int>(i));
        EXPECT_EQ(int{bytes[i]}, it == c.expected.end() ? 0 : int{it->second}) << "byte " << i;
    }
    EXPECT_EQ(unpackFrame(bytes, c.layout), grid);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, LayoutBytes,
    ::testing::Values(
        // Byte i: column i % 84 of bank i / 84, bit 0 at the top.
        LayoutCase{"top left", Layout::Pcd8544, {{0, 0}}, {{0, 0x01}}},
        LayoutCase{"top right", Layout::Pcd8544, {{83, 0}}, {{83, 0x01}}},
        LayoutCase{"bottom left", Layout::Pcd8544, {{0, 47}}, {{420, 0x80}}},
        LayoutCase{"bottom right", Layout::Pcd8544, {{83, 47}}, {{503, 0x80}}},
        LayoutCase{"5,10", Layout::Pcd8544, {{5, 10}}, {{89, 0x04}}},
        LayoutCase{"row 10", Layout::Pcd8544, row(10), bytesAt(84, 1, 84, 0x04)},
        LayoutCase{"column 5", Layout::Pcd8544, column(5), bytesAt(5, 84, 6, 0xFF)},
        // Byte i: bank i % 6 of column i / 6.
        LayoutCase{"top left", Layout::Vertical, {{0, 0}}, {{0, 0x01}}},
        LayoutCase{"top right", Layout::Vertical, {{83, 0}}, {{498, 0x01}}},
        LayoutCase{"bottom left", Layout::Vertical, {{0, 47}}, {{5, 0x80}}},
        LayoutCase{"bottom right", Layout::Vertical, {{83, 47}}, {{503, 0x80}}},
        LayoutCase{"5,10", Layout::Vertical, {{5, 10}}, {{31, 0x04}}},
        LayoutCase{"row 10", Layout::Vertical, row(10), bytesAt(1, 6, 84, 0x04)},
        LayoutCase{"column 5", Layout::Vertical, column(5), bytesAt(30, 1, 6, 0xFF)},
        // 11 bytes a row, leftmost pixel in bit 7; the last byte of a row
        // holds pixels 80-83 in bits 7-4.
        LayoutCase{"top left", Layout::RowsMsb, {{0, 0}}, {{0, 0x80}}},
        LayoutCase{"top right", Layout::RowsMsb, {{83, 0}}, {{10, 0x10}}},
        LayoutCase{"bottom left", Layout::RowsMsb, {{0, 47}}, {{517, 0x80}}},
        LayoutCase{"bottom right", Layout::RowsMsb, {{83, 47}}, {{527, 0x10}}},
        LayoutCase{"5,10", Layout::RowsMsb, {{5, 10}}, {{110, 0x04}}},
        LayoutCase{"row 10", Layout::RowsMsb, row(10), bytesAt(110, 1, 10, 0xFF, {{120, 0xF0}})},
        LayoutCase{"column 5", Layout::RowsMsb, column(5), bytesAt(0, 11, 48, 0x04)},
        // The same with the leftmost pixel in bit 0.
        LayoutCase{"top left", Layout::RowsLsb, {{0, 0}}, {{0, 0x01}}},
        LayoutCase{"top right", Layout::RowsLsb, {{83, 0}}, {{10, 0x08}}},
        LayoutCase{"bottom left", Layout::RowsLsb, {{0, 47}}, {{517, 0x01}}},
        LayoutCase{"bottom right", Layout::RowsLsb, {{83, 47}}, {{527, 0x08}}},
        LayoutCase{"5,10", Layout::RowsLsb, {{5, 10}}, {{110, 0x20}}},
        LayoutCase{"row 10", Layout::RowsLsb, row(10), bytesAt(110, 1, 10, 0xFF, {{120, 0x0F}})},
        LayoutCase{"column 5", Layout::RowsLsb, column(5), bytesAt(0, 11, 48, 0x20)},
        // 8 x 8 tiles, 11 a row (the last one half outside), 8 column bytes
        // each, bit 0 at the top: a tile row is a bank 88 columns wide.
        LayoutCase{"top left", Layout::Tiles, {{0, 0}}, {{0, 0x01}}},
        LayoutCase{"top right", Layout::Tiles, {{83, 0}}, {{83, 0x01}}},
        LayoutCase{"bottom left", Layout::Tiles, {{0, 47}}, {{440, 0x80}}},
        LayoutCase{"bottom right", Layout::Tiles, {{83, 47}}, {{523, 0x80}}},
        LayoutCase{"5,10", Layout::Tiles, {{5, 10}}, {{93, 0x04}}},
        LayoutCase{"column 5", Layout::Tiles, column(5), bytesAt(5, 88, 6, 0xFF)}),
    ::vitrolux::testing::CaseName{});

struct SpriteCase {
    Layout layout;
    std::size_t size;
    std::map<int, std::uint8_t> expected;
};

// A 10 x 10 sprite with its corners (0, 0) and (9, 9) dark: two banks of
// 8 rows (the second holds rows 8 and 9), two bytes a row.
TEST(LayoutBytes, SpritesOfAnySizeArePadded) {
    const SpriteCase cases[] = {
        {Layout::Pcd8544, 20, {{0, 0x01}, {19, 0x02}}},
        {Layout::Vertical, 20, {{0, 0x01}, {19, 0x02}}},
        {Layout::RowsMsb, 20, {{0, 0x80}, {19, 0x40}}},
        {Layout::RowsLsb, 20, {{0, 0x01}, {19, 0x02}}},
        {Layout::Tiles, 32, {{0, 0x01}, {25, 0x02}}},
    };
    PixelGrid grid{};
    grid[cellIndex(0, 0)] = 1;
    grid[cellIndex(9, 9)] = 1;
    PixelGrid outside = grid;
    outside[cellIndex(10, 0)] = 1;  // right of the sprite: never packed
    outside[cellIndex(0, 10)] = 1;  // below it, in its second bank's bits
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(layoutName(c.layout));
        const FrameSize size{10, 10};
        const FrameBytes bytes = packFrame(outside, c.layout, size);
        ASSERT_EQ(bytes.size(), c.size);
        ASSERT_EQ(frameSize(c.layout, size), c.size);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto it = c.expected.find(static_cast<int>(i));
            EXPECT_EQ(int{bytes[i]}, it == c.expected.end() ? 0 : int{it->second}) << "byte " << i;
        }
        EXPECT_EQ(unpackFrame(bytes, c.layout, size), grid);
    }
}

// The pcd8544 layout is LCD_Ram's order: the window's own packing gives the
// same bytes, foreign cell values included.
TEST(LayoutBytes, Pcd8544IsTheWindowsPacking) {
    Picture picture;
    for (int i = 0; i < kCells; ++i) picture.Pixel_Grid[i] = (i * 7919) % 5 == 0 ? 1 : (i % 97 == 0 ? 3 : 0);
    Pack_Pixel_Grid(picture);
    const FrameBytes bytes = packFrame(picture.Pixel_Grid, Layout::Pcd8544);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), picture.LCD_Ram.begin()));
}

TEST(LayoutNames, EveryNameReadsBackToItsLayout) {
    for (Layout l : {Layout::Pcd8544, Layout::Vertical, Layout::RowsMsb, Layout::RowsLsb, Layout::Tiles})
        EXPECT_EQ(layoutFromName(layoutName(l)), l);
    EXPECT_EQ(layoutFromName("adafruit-gfx"), Layout::RowsMsb);
    EXPECT_EQ(layoutFromName("u8g2-xbm"), Layout::RowsLsb);
    EXPECT_FALSE(layoutFromName("rows"));
}

}  // namespace
}  // namespace vitrolux
