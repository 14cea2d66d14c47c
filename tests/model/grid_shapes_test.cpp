// The drawing tools' shapes and the selection's patches, checked against
// pictures drawn by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grid_shapes.h"

namespace vitrolux {
namespace {

// The picture's top left corner as rows of '#' (dark) and '.', as wide as
// the first row.
PixelGrid art(const std::vector<std::string>& rows, Cell at = {0, 0}) {
    // Builds a grid from an all-zero value, then sets to 1 only the cells under a '#', placed at
    // `at` plus the column and row; each row is walked to its own length and every other character
    // leaves its cell at 0.
    PixelGrid grid{};
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                grid[cellIndex(at.x + x, at.y + y)] = 1;
    return grid;
}

// Renders the top left width by height cells as text, one line per row, with any nonzero cell as
// '#'. Two pictures compared through it must match only inside that window, and a cell of 2 looks
// the same as a cell of 1.
std::string shown(const PixelGrid& grid, int width, int height) {
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out += grid[cellIndex(x, y)] != 0 ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Counts every nonzero cell in the whole grid, so cells drawn outside the window that `shown`
// compares still count here.
int darkCount(const PixelGrid& grid) {
    int n = 0;
    for (std::int32_t c : grid) n += c != 0;
    return n;
}

TEST(GridShapes, LinesHaveOneCellAColumnOrARowAndBothEnds) {
    PixelGrid grid{};
    // From (0,0) to (5,2) the line spans 6 columns and 3 rows, so each column gets one cell and
    // the rows take two cells each, as the picture shows.
    drawLine(grid, {0, 0}, {5, 2}, 1);
    EXPECT_EQ(shown(grid, 6, 3), shown(art({"##....", "..##..", "....##"}), 6, 3));
    PixelGrid back{};
    // The same line drawn the other way round still has 6 cells, one for each column.
    drawLine(back, {5, 2}, {0, 0}, 1);
    EXPECT_EQ(darkCount(back), 6);
    PixelGrid steep{};
    // A vertical line from row 0 to row 47 has one cell in each of its 48 rows.
    drawLine(steep, {2, 0}, {2, 47}, 1);
    EXPECT_EQ(darkCount(steep), 48);
    PixelGrid dot{};
    // A line whose two ends are the same cell draws just that cell, here the last cell of the
    // grid.
    drawLine(dot, {83, 47}, {83, 47}, 1);
    EXPECT_EQ(dot[cellIndex(83, 47)], 1);
    // Past the edge: the part inside is drawn, nothing wraps.
    PixelGrid out{};
    // Only columns 80 to 83 of the span 80 to 90 lie in the picture, which gives the 4 cells.
    drawLine(out, {80, 10}, {90, 10}, 1);
    EXPECT_EQ(darkCount(out), 4);
}

TEST(GridShapes, RectanglesOutlinedOrFilledInEitherCornerOrder) {
    PixelGrid outline{};
    // The corners come bottom right first; the outline still covers columns 1 to 4 and rows 1 to
    // 3, both ends included.
    drawRectangle(outline, {4, 3}, {1, 1}, false, 1);
    EXPECT_EQ(shown(outline, 6, 5), shown(art({"......", ".####.", ".#..#.", ".####.", "......"}), 6, 5));
    PixelGrid filled{};
    drawRectangle(filled, {1, 1}, {4, 3}, true, 1);
    // Filled, the same box is 4 columns by 3 rows, which is 12 cells.
    EXPECT_EQ(darkCount(filled), 12);
    // The light pen takes cells back.
    drawRectangle(filled, {2, 2}, {3, 2}, true, 0);
    EXPECT_EQ(shown(filled, 6, 5), shown(outline, 6, 5));
}

TEST(GridShapes, EllipsesAreClosedAndTouchTheirBox) {
    PixelGrid circle{};
    // Corners (0,0) and (6,6) span 7 cells each way, both ends included, which makes the 7 by 7
    // pictures.
    drawEllipse(circle, {0, 0}, {6, 6}, false, 1);
    EXPECT_EQ(shown(circle, 7, 7),
              shown(art({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}), 7, 7));
    PixelGrid disc{};
    drawEllipse(disc, {0, 0}, {6, 6}, true, 1);
    EXPECT_EQ(shown(disc, 7, 7),
              shown(art({"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}), 7, 7));
    // Any box: the outline keeps the fill of its inside from the outside,
    // and outline and inside make the filled ellipse.
    for (const auto& [a, b] : {std::pair{Cell{10, 5}, Cell{60, 40}}, {Cell{3, 3}, Cell{4, 20}}, {Cell{0, 0}, Cell{83, 47}},
                              {Cell{20, 20}, Cell{21, 21}}, {Cell{30, 10}, Cell{70, 12}}}) {
        // Puts the two corners into any failure message, so a failing box can be told from the
        // others.
        SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) + "," +
                     std::to_string(b.y));
        PixelGrid ring{};
        drawEllipse(ring, a, b, false, 1);
        // The box's last column is box.x + width - 1 and its last row is box.y + height - 1, which
        // the loops below read as the edges.
        const CellRect box = CellRect::spanning(a, b);
        bool top = false, bottom = false, left = false, right = false;
        for (int x = box.x; x < box.x + box.width; ++x) {
            top |= ring[cellIndex(x, box.y)] != 0;
            bottom |= ring[cellIndex(x, box.y + box.height - 1)] != 0;
        }
        for (int y = box.y; y < box.y + box.height; ++y) {
            left |= ring[cellIndex(box.x, y)] != 0;
            right |= ring[cellIndex(box.x + box.width - 1, y)] != 0;
        }
        // Each of the four edges of the box must hold at least one outline cell.
        EXPECT_TRUE(top && bottom && left && right);
        PixelGrid filled{};
        drawEllipse(filled, a, b, true, 1);
        PixelGrid outside = ring;
        // The flood fill below starts at (0,0), so that cell has to be outside the outline, or the
        // leak check would mean nothing.
        ASSERT_EQ(ring[cellIndex(0, 0)], 0);
        floodFill(outside, {0, 0}, 1);
        for (int i = 0; i < kCells; ++i) {
            const auto c = static_cast<std::size_t>(i);
            EXPECT_LE(ring[c], filled[c]) << "the outline lies on the filled ellipse";
            // A cell that is in the filled ellipse but not on the outline lies inside it; if the
            // fill from the corner reached it, the outline has a gap.
            if (filled[c] != 0 && ring[c] == 0) {
                EXPECT_EQ(outside[c], 0) << "the outside leaks in at " << i;
            }
        }
    }
}

TEST(GridShapes, FloodFillStopsAtOtherCellsAndCorners) {
    PixelGrid grid = art({"......", ".####.", ".#..#.", ".####.", "......"});
    grid[cellIndex(6, 4)] = 1;  // touches the outside by a corner only
    PixelGrid inside = grid;
    // From (2,2) the fill takes only the two light cells inside the ring, (2,2) and (3,2).
    floodFill(inside, {2, 2}, 1);
    EXPECT_EQ(darkCount(inside), darkCount(grid) + 2);
    PixelGrid outside = grid;
    floodFill(outside, {0, 0}, 1);
    // From the corner, the fill reaches every light cell except those two inside the ring.
    EXPECT_EQ(darkCount(outside), kCells - 2) << "all but the two inside cells";
    PixelGrid cleared = grid;
    // Painting 0 from a ring cell clears the ten cells of the ring; (6,4) is not joined to the
    // ring, so it stays dark.
    floodFill(cleared, {1, 1}, 0);  // the ring taken away, the corner cell kept
    EXPECT_EQ(darkCount(cleared), 1);
    floodFill(cleared, {-1, 0}, 1);
    EXPECT_EQ(darkCount(cleared), 1) << "outside the picture: nothing";
}

TEST(GridShapes, PatchesLiftAndLayCellsClippedAtTheEdges) {
    const PixelGrid grid = art({"#..", ".#.", "..#"}, {10, 10});
    // The corners are given bottom right first, and the patch still starts at (10,10) and is 3 by
    // 3.
    const CellPatch patch = copyCells(grid, CellRect::spanning({12, 12}, {10, 10}));
    ASSERT_EQ(patch.width, 3);
    ASSERT_EQ(patch.height, 3);
    // Patch coordinates count from the patch's own top left corner: (0,0) is grid cell (10,10).
    EXPECT_EQ(patch.at(0, 0), 1);
    EXPECT_EQ(patch.at(1, 0), 0);
    EXPECT_EQ(patch.at(2, 2), 1);
    PixelGrid moved = grid;
    // Filling the 3 by 3 area with 0 takes away all three dark cells, so the grid is empty again.
    clearCells(moved, {10, 10, 3, 3}, 0);
    EXPECT_EQ(moved, PixelGrid{});
    pasteCells(moved, patch, {40, 20});
    EXPECT_EQ(moved, art({"#..", ".#.", "..#"}, {40, 20}));
    PixelGrid edge{};
    // Laid at (82,46), the patch's cells (0,0) and (1,1) land on (82,46) and (83,47); cell (2,2)
    // would fall on (84,48), outside the picture.
    pasteCells(edge, patch, {82, 46});
    EXPECT_EQ(darkCount(edge), 2) << "the diagonal's first two cells land, the rest falls off";
    // Only columns 80 to 83 of the ten-column area lie in the picture, so the copy is 4 cells
    // wide.
    EXPECT_EQ(copyCells(grid, {80, 40, 10, 10}).width, 4);
    // An area that starts at column 90 lies wholly outside the picture and gives an empty patch.
    EXPECT_TRUE(copyCells(grid, {90, 0, 3, 3}).empty());
}

}  // namespace
}  // namespace vitrolux
