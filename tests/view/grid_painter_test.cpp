// The enlarged grid, pixel for pixel: white frame and lines, 7 x 7 cells,
// the lime cursor cell, and the few pixels that neither lines nor cells
// cover.
#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <QTest>

#include "controls/colors.h"
#include "form_fixture.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "case_name.h"

namespace vitrolux {
namespace {

constexpr int kWidth = 672;
constexpr int kHeight = 384;

// What a pixel must show after PaintBox1Paint, worked out from the drawing
// rules: the frame polyline, lines from (8j, 1) to (8j, 382) and from
// (1, 8j) to (670, 8j) without their last points, then the cells over them.
QColor expectedPixel(int px, int py, const Picture& picture) {
    if (px % 8 != 0 && py % 8 != 0) {
        const int x = px / 8, y = py / 8;
        const std::int32_t c = picture.Cursor_Pos % kColumns;
        const std::int32_t row = 8 * (picture.Cursor_Pos / kColumns);
        if (x == c && y == row) return colors::clLime;
        return picture.Pixel_Grid[cellIndex(x, y)] == 1 ? colors::clBlack : colors::clSilver;
    }
    const bool frame = px == 0 || py == 0 || px == kWidth - 1 || py == kHeight - 1;
    const bool vertical = px % 8 == 0 && py >= 1 && py <= kHeight - 3;
    const bool horizontal = py % 8 == 0 && px >= 1 && px <= kWidth - 3;
    return frame || vertical || horizontal ? colors::clWhite : colors::clBtnFace;
}

// Counts the pixels that differ from the rules and reports the first few.
int mismatches(const QImage& canvas, const Picture& picture) {
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QColor want = expectedPixel(x, y, picture);
            const QColor got = canvas.pixelColor(x, y);
            if (got == want) continue;
            if (++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << qPrintable(got.name())
                              << ", expected " << qPrintable(want.name());
        }
    return wrong;
}

// Cells of every kind: dark, light, and values only a foreign file holds.
Picture mixedPicture(std::int32_t cursor) {
    Picture p;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            const std::int32_t values[] = {0, 1, 2, -1, 256, 1, 0};
            p.Pixel_Grid[cellIndex(x, y)] = values[(x * 5 + y * 3) % 7];
        }
    p.Cursor_Pos = cursor;
    return p;
}

class GridPaint : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(GridPaint, EveryPixelFollowsTheDrawingRules) {
    PaintBox box;
    const Picture picture = mixedPicture(GetParam());
    PaintBox1Paint(box, picture);
    ASSERT_EQ(box.canvas().size(), QSize(kWidth, kHeight));
    EXPECT_EQ(mismatches(box.canvas(), picture), 0);
}

// 0, 168 and 503: first cell, bank 2, last byte. 504 and beyond: below the
// box. Negative positions land left of the box.
INSTANTIATE_TEST_SUITE_P(CursorPositions, GridPaint,
                         ::testing::Values(0, 83, 168, 462, 503, 504, 587, 100000, -1, -85),
    ::vitrolux::testing::CaseName{});

struct PixelCase {
    const char* why;
    std::int32_t cursor;
    QPoint at;
    QColor colour;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.why; }

class GridPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(GridPixel, ShowsItsColour) {
    const PixelCase& c = GetParam();
    PaintBox box;
    Picture picture;  // all light
    picture.Pixel_Grid[cellIndex(5, 5)] = 2;
    picture.Pixel_Grid[cellIndex(6, 5)] = 1;
    picture.Cursor_Pos = c.cursor;
    PaintBox1Paint(box, picture);
    EXPECT_EQ(box.canvas().pixelColor(c.at), c.colour) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Named, GridPixel,
    ::testing::Values(
        PixelCase{"frame corner", 500, {0, 0}, colors::clWhite},
        PixelCase{"vertical line", 500, {8, 1}, colors::clWhite},
        PixelCase{"horizontal line", 500, {1, 8}, colors::clWhite},
        PixelCase{"vertical line stops a row short", 500, {8, 382}, colors::clBtnFace},
        PixelCase{"horizontal line stops a column short", 500, {670, 8}, colors::clBtnFace},
        PixelCase{"cell top left", 500, {9, 9}, colors::clSilver},
        PixelCase{"cell bottom right", 500, {15, 15}, colors::clSilver},
        PixelCase{"a cell of 2 is light", 500, {41, 41}, colors::clSilver},
        PixelCase{"a cell of 1 is dark", 500, {55, 47}, colors::clBlack},
        PixelCase{"cursor 0 top left", 0, {1, 1}, colors::clLime},
        PixelCase{"cursor 0 bottom right", 0, {7, 7}, colors::clLime},
        PixelCase{"cursor 168 is column 0, row 16", 168, {1, 129}, colors::clLime},
        PixelCase{"cursor 168 bottom right", 168, {7, 135}, colors::clLime},
        PixelCase{"cursor 503 is column 83, row 40", 503, {665, 321}, colors::clLime},
        PixelCase{"cursor 503 reaches the right edge", 503, {671, 327}, colors::clLime},
        PixelCase{"last column covers the frame's right edge", 500, {671, 380}, colors::clSilver},
        PixelCase{"last row covers the frame's bottom edge", 500, {4, 383}, colors::clSilver},
        PixelCase{"frame stays where a line meets it", 500, {671, 376}, colors::clWhite},
        PixelCase{"bottom right corner is a cell's", 500, {671, 383}, colors::clSilver}),
    [](const auto& row) {
        std::string name;
        for (const char ch : std::string(row.param.why))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(GridCursor, CursorCellIsPaintedOverADarkPixelAndErasedToSilver) {
    PaintBox box;
    Picture picture;
    picture.Pixel_Grid[cellIndex(10, 8)] = 1;
    picture.Cursor_Pos = 94;  // column 10 of bank 1: cell (10, 8)
    Paint_Cells(box, picture);
    EXPECT_EQ(box.canvas().pixelColor(81, 65), colors::clLime);
    Paint_Cursor_Cell(box, picture.Cursor_Pos, colors::clSilver);
    EXPECT_EQ(box.canvas().pixelColor(81, 65), colors::clSilver) << "erased whatever the pixel";
    EXPECT_EQ(picture.Pixel_Grid[cellIndex(10, 8)], 1);
    Paint_Cells(box, picture);
    EXPECT_EQ(box.canvas().pixelColor(81, 65), colors::clLime);
}

TEST(GridCursor, CursorBeyondTheRamPaintsNothingVisible) {
    for (const std::int32_t cursor : {504, 587, 2147483647}) {
        PaintBox box;
        Picture picture;
        picture.Cursor_Pos = cursor;
        PaintBox1Paint(box, picture);
        const QImage canvas = box.canvas();
        int lime = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (canvas.pixelColor(x, y) == colors::clLime) ++lime;
        EXPECT_EQ(lime, 0) << cursor;
    }
}

// The cells as rectangles filled one by one, the way the grid was first
// painted: Paint_Cells must leave exactly the same pixels.
void paintCellsByRectangles(PaintBox& box, const Picture& picture) {
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            box.fillRect(cellRect(x, y),
                         picture.Pixel_Grid[cellIndex(x, y)] == 1 ? colors::clBlack
                                                                  : colors::clSilver,
                         false);
    Paint_Cursor_Cell(box, picture.Cursor_Pos, colors::clLime);
}

Picture allCells(std::int32_t value, std::int32_t cursor) {
    Picture p;
    p.Pixel_Grid.fill(value);
    p.Cursor_Pos = cursor;
    return p;
}

TEST(GridCells, ScanLineFillGivesThePixelsOfOneRectanglePerCell) {
    const Picture pictures[] = {allCells(0, 0),    allCells(1, 503),  mixedPicture(168),
                                mixedPicture(504), allCells(1, 250), mixedPicture(-1)};
    for (const Picture& before : pictures)
        for (const Picture& picture : pictures) {
            // Both start from the same screen: lines and another picture's cells.
            PaintBox mine, reference;
            PaintBox1Paint(mine, before);
            PaintBox1Paint(reference, before);
            Paint_Cursor_Cell(mine, 84, colors::clSilver);  // as a cursor key leaves it
            Paint_Cursor_Cell(reference, 84, colors::clSilver);
            Paint_Cells(mine, picture);
            paintCellsByRectangles(reference, picture);
            ASSERT_TRUE(mine.canvas() == reference.canvas())
                << "cursor " << before.Cursor_Pos << " then " << picture.Cursor_Pos;
        }
}

// A box that was made smaller than the grid: the cells are cut at its edges
// as the rectangles were.
TEST(GridCells, ScanLineFillIsCutAtTheEdgesOfASmallerBox) {
    PaintBox mine, reference;
    for (PaintBox* box : {&mine, &reference}) {
        box->resize(604, 300);  // cuts the cells of column 75 and row 37
        box->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(box->canvas().size(), QSize(604, 300));
    }
    const Picture picture = mixedPicture(470);
    Paint_Cells(mine, picture);
    paintCellsByRectangles(reference, picture);
    EXPECT_TRUE(mine.canvas() == reference.canvas());
}

struct LineCase {
    QPoint from;
    QPoint to;
    int pixels;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "(" << c.from.x() << "," << c.from.y() << ") to (" << c.to.x() << "," << c.to.y() << ")";
}

class PaintBoxLine : public ::testing::TestWithParam<LineCase> {};

// Lines of any slope end, and stop one pixel short of their end point.
TEST_P(PaintBoxLine, DrawsUpToButNotIncludingTheEndPoint) {
    const LineCase& c = GetParam();
    PaintBox box;
    box.drawLine(c.from, c.to, colors::clWhite);
    int white = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (box.canvas().pixelColor(x, y) == colors::clWhite) ++white;
    EXPECT_EQ(white, c.pixels);
    if (box.canvas().rect().contains(c.to)) {
        EXPECT_EQ(box.canvas().pixelColor(c.to), colors::clBtnFace);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, PaintBoxLine,
                         ::testing::Values(LineCase{{0, 0}, {671, 0}, 671},
                                           LineCase{{671, 383}, {0, 383}, 671},
                                           LineCase{{8, 1}, {8, 382}, 381},
                                           LineCase{{0, 383}, {0, 0}, 383},
                                           LineCase{{0, 0}, {10, 5}, 10},
                                           LineCase{{20, 20}, {13, 40}, 20},
                                           LineCase{{660, 5}, {700, 5}, 12},   // clipped
                                           LineCase{{5, 5}, {5, 5}, 0}),
    ::vitrolux::testing::CaseName{});

class GridWindowTest : public testing::FormTest {};

// The window's grid widget shows its backing image as it stands, and keeps
// what was painted into it across repaints of the window.
TEST_F(GridWindowTest, PaintBoxShowsItsCanvasAndKeepsIt) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    PaintBox& box = *form->PaintBox1;
    box.fillRect(QRect(QPoint(9, 9), QPoint(15, 15)), colors::clBlack);  // as a drawn cell
    form->update();
    QCoreApplication::processEvents();
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), box.canvas().size());
    EXPECT_TRUE(shown == box.canvas().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown.pixelColor(12, 12), colors::clBlack);
}

TEST_F(GridWindowTest, WindowStartsWithAnEmptyGridAndTheCursorAtZero) {
    EXPECT_EQ(mismatches(form->PaintBox1->canvas(), bench.picture), 0);
    EXPECT_EQ(form->PaintBox1->canvas().pixelColor(1, 1), colors::clLime);
}

}  // namespace
}  // namespace vitrolux
