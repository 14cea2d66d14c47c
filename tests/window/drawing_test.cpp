// Mouse drawing, the pen swatches and the fill, driven by real mouse events
// through the window.
#include <QTest>

#include "controls/colors.h"
#include "controls/led_button.h"
#include "form_fixture.h"
#include "lcdlink/frame_upload.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "window_mouse.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

class DrawingTest : public FormTest {
protected:
    DrawingTest() {
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        box = form->PaintBox1;
    }

    std::int32_t cell(int x, int y) const { return bench.picture.Pixel_Grid[cellIndex(x, y)]; }
    // The cells that hold anything but 0.
    std::vector<std::pair<int, int>> setCells() const {
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                if (cell(x, y) != 0) out.emplace_back(x, y);
        return out;
    }
    // True when all 7 x 7 pixels of the cell show `colour` on screen.
    bool cellShows(int x, int y, const QColor& colour) const {
        const QRect r = cellRect(x, y);
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px)
                if (box->canvas().pixel(px, py) != colour.rgb()) return false;
        return true;
    }
    QPoint centreOf(QWidget* w) const { return w->rect().center(); }
    // The centre of another control, in paint-box pixels.
    QPoint over(QWidget* w) const { return box->mapFrom(form.get(), w->geometry().center()); }

    WindowMouse mouse;
    PaintBox* box = nullptr;
};

struct PressCase {
    QPoint at;  // in paint-box pixels
    int x, y;   // the cell it sets
};
std::ostream& operator<<(std::ostream& os, const PressCase& c) {
    return os << "(" << c.at.x() << "," << c.at.y() << ")";
}

class PressWithoutMovement : public DrawingTest,
                             public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressWithoutMovement, SetsTheCellUnderThePointer) {
    const PressCase c = GetParam();
    mouse.press(box, c.at);
    EXPECT_TRUE(box->drawing());
    EXPECT_EQ(setCells(), (std::vector<std::pair<int, int>>{{c.x, c.y}}));
    EXPECT_EQ(cell(c.x, c.y), 1);
    EXPECT_TRUE(cellShows(c.x, c.y, colors::clBlack));
    mouse.release(box, c.at);
    EXPECT_FALSE(box->drawing());
    EXPECT_EQ(setCells(), (std::vector<std::pair<int, int>>{{c.x, c.y}}));
}

// Grid-line pixels (x or y a multiple of 8) belong to the cell right of or
// below them. Cell (0, 0) is the cursor cell: drawing covers its lime.
INSTANTIATE_TEST_SUITE_P(
    Corners, PressWithoutMovement,
    ::testing::Values(PressCase{{0, 0}, 0, 0}, PressCase{{7, 7}, 0, 0}, PressCase{{8, 0}, 1, 0},
                      PressCase{{15, 8}, 1, 1}, PressCase{{671, 383}, 83, 47},
                      PressCase{{664, 376}, 83, 47}, PressCase{{336, 200}, 42, 25}),
    ::vitrolux::testing::CaseName{});

TEST_F(DrawingTest, StrokeSetsOnlyTheReportedCellsAndNothingOutsideTheGrid) {
    mouse.press(box, {20, 20});  // cell (2, 2)
    mouse.move(box, {100, 20});  // (12, 2): the cells in between are skipped
    mouse.move(box, {100, 300});  // (12, 37)
    EXPECT_EQ(box->cursor().shape(), Qt::DragMoveCursor);

    // Off the grid, over another control and beyond the grid's edges.
    mouse.move(box, {700, 300});
    EXPECT_EQ(box->cursor().shape(), Qt::ForbiddenCursor);
    mouse.move(box, over(form->Fill_LCD));
    mouse.move(box, {-3, 10});
    mouse.move(box, {10, 390});
    EXPECT_EQ(box->cursor().shape(), Qt::ForbiddenCursor);

    mouse.move(box, {600, 8});  // back on the grid: (75, 1)
    EXPECT_EQ(box->cursor().shape(), Qt::DragMoveCursor);
    mouse.release(box, {600, 8});

    EXPECT_EQ(setCells(), (std::vector<std::pair<int, int>>{{2, 2}, {12, 2}, {12, 37}, {75, 1}}));
    EXPECT_TRUE(cellShows(12, 37, colors::clBlack));
    EXPECT_TRUE(cellShows(7, 2, colors::clSilver));
    EXPECT_FALSE(box->testAttribute(Qt::WA_SetCursor)) << "cursor not restored";
    // Drawing sends nothing: LCD_Ram still holds nothing of it.
    EXPECT_EQ(bench.picture.LCD_Ram, LcdRam{});
}

TEST_F(DrawingTest, ReleaseOverAnotherControlStartsNoneOfItsActions) {
    const QPoint fill = over(form->Fill_LCD);
    const QPoint swatch = over(form->LedButton2);
    mouse.press(box, {20, 20});
    mouse.move(box, swatch);
    mouse.move(box, fill);
    mouse.release(box, fill);

    EXPECT_FALSE(box->drawing());
    EXPECT_FALSE(form->Fill_LCD->Down());
    EXPECT_TRUE(form->LedButton1->Down());
    EXPECT_FALSE(form->LedButton2->Down());
    EXPECT_EQ(setCells(), (std::vector<std::pair<int, int>>{{2, 2}}));

    // The same release without a stroke does reach the button: a fill.
    mouse.click(form->Fill_LCD, centreOf(form->Fill_LCD));
    EXPECT_EQ(setCells().size(), std::size_t(kCells));
}

TEST_F(DrawingTest, RightButtonDoesNotDraw) {
    mouse.press(box, {20, 20}, Qt::RightButton);
    mouse.move(box, {40, 40});
    mouse.release(box, {40, 40}, Qt::RightButton);
    EXPECT_TRUE(setCells().empty());
    EXPECT_FALSE(box->drawing());
}

TEST_F(DrawingTest, SecondPressOfADoubleClickStartsAStroke) {
    mouse.firstClickOfDouble(box, {20, 20});
    bench.picture.Pixel_Grid.fill(0);  // forget what the first click drew
    mouse.press(box, {20, 20});
    EXPECT_TRUE(box->drawing());
    mouse.move(box, {30, 20});
    mouse.release(box, {30, 20});
    EXPECT_EQ(setCells(), (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}}));
}

struct PenCase {
    bool black1, white2;  // LedButton1 and LedButton2 down before
    bool clickFirst;      // click on LedButton1, else LedButton2
    bool after1, after2;
    bool blackPen;
};
std::ostream& operator<<(std::ostream& os, const PenCase& c) {
    return os << (c.black1 ? "down" : "up") << "," << (c.white2 ? "down" : "up") << " click "
              << (c.clickFirst ? "LedButton1" : "LedButton2");
}

class Swatches : public DrawingTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(Swatches, ClickSetsBothButtonsAndThePenOfTheNextCell) {
    const PenCase c = GetParam();
    form->LedButton1->setDown(c.black1);
    form->LedButton2->setDown(c.white2);
    bench.picture.Pixel_Grid.fill(c.blackPen ? 0 : 1);  // the stroke must change its cell
    form->Paint_Cells();

    TLedButton* clicked = c.clickFirst ? form->LedButton1 : form->LedButton2;
    mouse.click(clicked, centreOf(clicked));
    EXPECT_EQ(form->LedButton1->Down(), c.after1);
    EXPECT_EQ(form->LedButton2->Down(), c.after2);

    mouse.click(box, {50, 50});  // cell (6, 6)
    EXPECT_EQ(cell(6, 6), c.blackPen ? 1 : 0);
    EXPECT_TRUE(cellShows(6, 6, c.blackPen ? colors::clBlack : colors::clSilver));
    EXPECT_EQ(cell(7, 6), c.blackPen ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStartAndButton, Swatches,
    ::testing::Values(PenCase{true, false, true, false, false, false},
                      PenCase{true, false, false, false, true, false},
                      PenCase{false, true, true, true, false, true},
                      PenCase{false, true, false, false, false, false},
                      PenCase{false, false, true, true, false, true},
                      PenCase{false, false, false, false, true, false}),
    ::vitrolux::testing::CaseName{});

TEST_F(DrawingTest, FillWithWhitePenAndNoPortClearsGridAndScreenOnly) {
    bench.picture.Pixel_Grid.fill(1);
    bench.picture.Pixel_Grid[cellIndex(4, 4)] = 7;
    for (int i = 0; i < kRamBytes; ++i) bench.picture.LCD_Ram[i] = static_cast<std::uint8_t>(i);
    const LcdRam ram = bench.picture.LCD_Ram;
    form->Paint_Cells();
    form->LedButton1->setDown(false);
    form->LedButton2->setDown(true);

    mouse.click(form->Fill_LCD, centreOf(form->Fill_LCD));

    EXPECT_TRUE(setCells().empty());
    EXPECT_EQ(bench.picture.LCD_Ram, ram);
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_TRUE(cellShows(x, y, x == 0 && y == 0 ? colors::clLime : colors::clSilver))
                << x << "," << y;
}

TEST_F(DrawingTest, FillWithBlackPenSendsTheWholeDarkFrame) {
    RecordingDevice& device = recordOn(1);
    ASSERT_TRUE(Open_Port(bench, 1));
    device.writes.clear();

    mouse.click(form->Fill_LCD, centreOf(form->Fill_LCD));

    EXPECT_EQ(setCells().size(), std::size_t(kCells));
    LcdRam dark;
    dark.fill(0xFF);
    EXPECT_EQ(bench.picture.LCD_Ram, dark);
    // Exactly one frame of it, as a bench of its own uploads it.
    EXPECT_EQ(device.writes, frameWritesAfterOpen(dark));
    EXPECT_TRUE(cellShows(40, 30, colors::clBlack));
}

}  // namespace
}  // namespace vitrolux::testing
