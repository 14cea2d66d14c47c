// A sheet is cut into whole cells, row by row, or refused with the reason.
#include <gtest/gtest.h>

#include "convert/sheet_cells.h"

namespace vitrolux {
namespace {

TEST(SheetCells, WholeCellsLeftToRightThenDown) {
    const SheetCells cut = cutSheet(18, 16, {6, 8}, 100);
    ASSERT_EQ(cut.error, "");
    // 18 / 6 = 3 cells across and 16 / 8 = 2 down, each as x, y, width and height, the top row
    // first.
    const std::vector<PixelRect> expected{{0, 0, 6, 8},  {6, 0, 6, 8},  {12, 0, 6, 8},
                                          {0, 8, 6, 8},  {6, 8, 6, 8},  {12, 8, 6, 8}};
    EXPECT_EQ(cut.cells, expected);
    // One cell the size of the sheet.
    EXPECT_EQ(cutSheet(84, 48, {84, 48}, 1).cells, (std::vector<PixelRect>{{0, 0, 84, 48}}));
}

TEST(SheetCells, RefusedWithTheReason) {
    struct Case {
        int width, height;
        FrameSize cell;
        std::size_t max;
        const char* error;
    };
    // The leftovers are remainders: 13 % 6 = 1 across and 20 % 8 = 4 down. 64 x 64 unit cells is
    // exactly the 4096 limit and passes; 65 x 64 = 4160 is refused. A zero-width cell and one 85
    // wide are refused outright.
    const Case cases[] = {
        {13, 16, {6, 8}, 100, "13 x 16 pixels are not whole 6x8 cells: 1 left over across, 0 down"},
        {12, 20, {6, 8}, 100, "12 x 20 pixels are not whole 6x8 cells: 0 left over across, 4 down"},
        {4, 8, {6, 8}, 100, "4 x 8 pixels are not whole 6x8 cells: 4 left over across, 0 down"},
        {64, 64, {1, 1}, 4096, ""},
        {65, 64, {1, 1}, 4096, "65 x 64 pixels make 4160 1x1 cells, more than 4096"},
        {8, 8, {0, 8}, 100, "8 x 8 pixels cannot be cut into 0x8 cells"},
        {8, 8, {85, 8}, 100, "8 x 8 pixels cannot be cut into 85x8 cells"},
    };
    for (const Case& c : cases) {
        const SheetCells cut = cutSheet(c.width, c.height, c.cell, c.max);
        EXPECT_EQ(cut.error, c.error);
        // Cells are given exactly when there is no error, and none at all on failure.
        EXPECT_EQ(cut.cells.empty(), *c.error != '\0') << c.error;
    }
}

TEST(SheetCells, FrameSizeAsWritten) {
    FrameSize size{1, 1};
    EXPECT_TRUE(readFrameSize("6x8", size));
    EXPECT_EQ(size, (FrameSize{6, 8}));
    EXPECT_TRUE(readFrameSize("84x48", size));
    EXPECT_EQ(size, (FrameSize{84, 48}));
    // Trailing text, words, a missing side, zero width and sizes past 84 x 48 are all refused, and
    // a failed read keeps the previous size.
    for (const char* bad : {"6x8x", "6 by 8", "0x8", "85x48", "84x49", "6x", "x8", ""}) {
        EXPECT_FALSE(readFrameSize(bad, size)) << bad;
        EXPECT_EQ(size, (FrameSize{84, 48})) << "left as it was";
    }
}

}  // namespace
}  // namespace vitrolux
