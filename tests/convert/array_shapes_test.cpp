// An array with no record of its own is known by its length: the common
// sizes in each layout, layouts that read the bytes alike shown as one.
#include <gtest/gtest.h>

#include <random>

#include "convert/array_shapes.h"

namespace vitrolux {
namespace {

std::vector<std::string> namesOf(std::size_t count) {
    std::vector<std::string> names;
    for (const ArrayShape& s : arrayShapesOf(count)) names.push_back(shapeName(s));
    return names;
}

TEST(ArrayShapes, KnownByTheirLength) {
    using Names = std::vector<std::string>;
    // 84 x 48: 84 columns x 6 banks, or 48 rows x 11 bytes (and 11 x 6
    // tiles of 8 bytes); a sprite W x H: W x H/8 column bytes, or H rows
    // of W/8 bytes.
    EXPECT_EQ(namesOf(504), (Names{"84 x 48, pcd8544", "84 x 48, vertical"}));
    EXPECT_EQ(namesOf(528), (Names{"84 x 48, rows-msb", "84 x 48, rows-lsb", "84 x 48, u8x8-tiles"}));
    EXPECT_EQ(namesOf(8), (Names{"8 x 8, rows-msb", "8 x 8, rows-lsb", "8 x 8, pcd8544 = vertical = u8x8-tiles"}));
    EXPECT_EQ(namesOf(32),
              (Names{"16 x 16, rows-msb", "16 x 16, rows-lsb", "16 x 16, pcd8544 = u8x8-tiles", "16 x 16, vertical"}));
    EXPECT_EQ(namesOf(72),
              (Names{"24 x 24, rows-msb", "24 x 24, rows-lsb", "24 x 24, pcd8544 = u8x8-tiles", "24 x 24, vertical"}));
    EXPECT_EQ(namesOf(128),
              (Names{"32 x 32, rows-msb", "32 x 32, rows-lsb", "32 x 32, pcd8544 = u8x8-tiles", "32 x 32, vertical"}));
    EXPECT_EQ(namesOf(288),
              (Names{"48 x 48, rows-msb", "48 x 48, rows-lsb", "48 x 48, pcd8544 = u8x8-tiles", "48 x 48, vertical"}));
    for (std::size_t none : {0u, 7u, 503u, 505u, 1008u}) EXPECT_EQ(namesOf(none), Names{}) << none;
}

// Layouts shown as one read any bytes to the same pixels; shapes shown
// apart read some bytes to different pixels.
TEST(ArrayShapes, LayoutsShownAsOneReadAlike) {
    std::mt19937 random(7);
    for (std::size_t count : {8u, 32u, 72u, 128u, 288u, 504u, 528u}) {
        const std::vector<ArrayShape> shapes = arrayShapesOf(count);
        FrameBytes bytes(count);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        std::vector<PixelGrid> read;
        for (const ArrayShape& s : shapes) {
            for (Layout l : s.layouts)
                EXPECT_EQ(unpackFrame(bytes, l, s.size), unpackFrame(bytes, s.layouts.front(), s.size))
                    << shapeName(s);
            read.push_back(unpackFrame(bytes, s.layouts.front(), s.size));
        }
        for (std::size_t a = 0; a < read.size(); ++a)
            for (std::size_t b = a + 1; b < read.size(); ++b)
                EXPECT_NE(read[a], read[b]) << shapeName(shapes[a]) << " / " << shapeName(shapes[b]);
    }
}

}  // namespace
}  // namespace vitrolux
