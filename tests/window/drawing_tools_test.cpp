// The drawing tools and the selection through the real window: chosen by
// shortcut or context menu, drawn with the mouse, one undo step each. The
// expected shapes are drawn by hand.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "window_mouse.h"

namespace vitrolux::testing {
namespace {

using Tool = TForm1::DrawingTool;

// Builds a picture from rows of text: each '#' at column x of row y sets cell (left + x, top + y)
// to 1 and any other character leaves it 0, so art({"#."}, 2, 3) sets only cell (2, 3). Rows may
// differ in length.
PixelGrid art(const std::vector<std::string>& rows, int left = 0, int top = 0) {
    PixelGrid grid{};
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                grid[cellIndex(left + x, top + y)] = 1;
    return grid;
}

// Each test starts from a shown window that has become the active one, so the key clicks sent to
// it as shortcuts reach its actions.
class DrawingTools : public FormTest {
protected:
    DrawingTools() {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    PixelGrid& grid() { return bench.picture.Pixel_Grid; }
    // A press at the first cell, moves over the others, the release at the last.
    void drag(const std::vector<std::pair<int, int>>& cells) {
        // The list must hold at least one cell, since its first element is read without a check. A
        // single cell gives a press and a release on the same point, that is, a plain click.
        auto it = cells.begin();
        mouse.press(form->PaintBox1, cellRect(it->first, it->second).center());
        for (++it; it != cells.end(); ++it) mouse.move(form->PaintBox1, cellRect(it->first, it->second).center());
        const auto last = *(cells.end() - 1);
        mouse.release(form->PaintBox1, cellRect(last.first, last.second).center());
    }
    // QTest::keyClick takes the key and its modifiers apart, so the combination from the case
    // tables is split here.
    void key(QKeyCombination k) {
        QTest::keyClick(form.get(), k.key(), k.keyboardModifiers());
    }
    // Samples only the centre pixel of the cell on the canvas, against clBlack.
    bool shownDark(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center()) == colors::clBlack;
    }
    WindowMouse mouse;
};

// The name becomes the test's name, the shortcut picks the tool, the gesture is dragged cell by
// cell, and the expected rows are laid down by art from cell (0, 0).
struct ShapeCase {
    const char* name;
    QKeyCombination shortcut;
    std::vector<std::pair<int, int>> gesture;
    std::vector<std::string> expected;  // from the top left cell
};

class Shapes : public DrawingTools, public ::testing::WithParamInterface<ShapeCase> {};

// The shape follows the pointer and only the last one stays.
TEST_P(Shapes, DrawnByTheMouseAsOneStep) {
    const ShapeCase& c = GetParam();
    key(c.shortcut);
    drag(c.gesture);
    // For the line, the gesture passes (9, 9) and (3, 5) but ends at (5, 2), so only the line from
    // (0, 0) to (5, 2) stays: cells (0,0), (1,0), (2,1), (3,1), (4,2) and (5,2).
    EXPECT_EQ(grid(), art(c.expected));
    // The grid shows it (the text cursor's cell, 0,0, shows the cursor).
    for (int y = 0; y < 10; ++y)
        for (int x = y == 0 ? 1 : 0; x < 10; ++x)
            ASSERT_EQ(shownDark(x, y), grid()[cellIndex(x, y)] == 1) << x << "," << y;
    // A single Ctrl+Z must leave the grid empty, so the shapes drawn while moving are never kept
    // as undo steps of their own.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid(), PixelGrid{}) << "one undo takes the whole gesture back";
}

// The rectangle's gesture ends at (1, 1), so its corners are (1, 1) and (4, 3) and not (20, 20).
// The filled ellipse is dragged from (6, 6) back to (0, 0) and gives the same 7 x 7 shape as a
// forward drag.
INSTANTIATE_TEST_SUITE_P(
    Tools, Shapes,
    ::testing::Values(
        ShapeCase{"Line", Qt::CTRL | Qt::SHIFT | Qt::Key_L, {{0, 0}, {9, 9}, {3, 5}, {5, 2}},
                  {"##....", "..##..", "....##"}},
        ShapeCase{"Rectangle", Qt::CTRL | Qt::SHIFT | Qt::Key_R, {{4, 3}, {20, 20}, {1, 1}},
                  {"......", ".####.", ".#..#.", ".####."}},
        ShapeCase{"FilledRectangle", Qt::CTRL | Qt::ALT | Qt::Key_R, {{1, 1}, {4, 3}},
                  {"......", ".####.", ".####.", ".####."}},
        ShapeCase{"Ellipse", Qt::CTRL | Qt::SHIFT | Qt::Key_O, {{0, 0}, {30, 3}, {6, 6}},
                  {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        ShapeCase{"FilledEllipse", Qt::CTRL | Qt::ALT | Qt::Key_O, {{6, 6}, {0, 0}},
                  {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

// The press at (11, 11) darkens the light inside of the frame, which joins the two dark inner
// cells into one dark block. The light pen at (0, 0) hits light cells and changes nothing. At (10,
// 10) it lights the whole connected block. Two undos already give back the start, so the fill that
// changed nothing adds no undo step.
TEST_F(DrawingTools, FloodFillFillsTheRegionUnderTheClickWithThePen) {
    grid() = art({"######", "#....#", "#.##.#", "######"}, 10, 10);
    form->Paint_Cells();
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    drag({{11, 11}, {40, 40}});  // only the press counts
    EXPECT_EQ(grid(), art({"######", "######", "######", "######"}, 10, 10));
    clickCentre(form->LedButton2);  // the light pen
    drag({{0, 0}});
    EXPECT_EQ(grid(), art({"######", "######", "######", "######"}, 10, 10)) << "all light already";
    drag({{10, 10}});
    EXPECT_EQ(grid(), PixelGrid{});
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid(), art({"######", "#....#", "#.##.#", "######"}, 10, 10));
}

// The selection is kept as x, y, width and height. The pixel just above and left of its first cell
// shows its red frame.
TEST_F(DrawingTools, ASelectionMovesItsCellsAndLeavesLightBehind) {
    grid() = art({"#.#", ".#.", "#.#"}, 20, 10);
    grid()[cellIndex(0, 0)] = 1;
    const PixelGrid before = grid();
    form->Paint_Cells();
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    drag({{20, 10}, {22, 12}});
    ASSERT_TRUE(form->selection().has_value());
    EXPECT_EQ(*form->selection(), (CellRect{20, 10, 3, 3}));
    EXPECT_EQ(grid(), before) << "selecting changes nothing";
    EXPECT_EQ(form->PaintBox1->canvas().pixelColor(cellRect(20, 10).topLeft() - QPoint(1, 1)), colors::clRed);

    // Grabbed at (21, 11) and let go at (51, 31), so the offset is (30, 20) and the selection
    // moves to (50, 30). Cell (0, 0) lies outside the selection and stays set.
    drag({{21, 11}, {40, 30}, {51, 31}});  // grabbed inside, dropped 30 right and 20 down
    PixelGrid moved = art({"#.#", ".#.", "#.#"}, 50, 30);
    moved[cellIndex(0, 0)] = 1;
    EXPECT_EQ(grid(), moved);
    EXPECT_EQ(*form->selection(), (CellRect{50, 30, 3, 3}));
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid(), before) << "the move is one step";
}

// The clipboard image holds one pixel per cut cell: a dark cell is gray 0 and a light one 255, so
// (1, 1), the '.' of the art, is white.
TEST_F(DrawingTools, CutCopyAndPasteInPlaceKeepTheRestOfThePicture) {
    grid() = art({"##", "#."}, 30, 20);
    grid()[cellIndex(83, 47)] = 1;
    form->Paint_Cells();
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    drag({{30, 20}, {31, 21}});
    QTest::keyClick(form.get(), Qt::Key_X, Qt::ControlModifier);
    PixelGrid corner{};
    corner[cellIndex(83, 47)] = 1;
    EXPECT_EQ(grid(), corner);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(2, 2));
    EXPECT_EQ(qGray(copied.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(copied.pixel(1, 1)), 255);

    // Pasted where it was cut, not over the whole picture; then selected.
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    // Picking the pencil drops the selection, so the paste that follows goes back to the place it
    // was cut from, not over the whole picture.
    EXPECT_FALSE(form->selection().has_value());
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    PixelGrid back = art({"##", "#."}, 30, 20);
    back[cellIndex(83, 47)] = 1;
    EXPECT_EQ(grid(), back);
    EXPECT_EQ(form->tool(), Tool::Select);
    EXPECT_EQ(*form->selection(), (CellRect{30, 20, 2, 2}));

    // Into another selection: at its corner.
    drag({{5, 5}, {8, 8}});
    // In the new selection from (5, 5) to (8, 8), the 2 x 2 block lands at its top-left corner:
    // (5, 5) gets '#' and (6, 6) gets '.'. The earlier paste at (30, 20) stays.
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid()[cellIndex(5, 5)], 1);
    EXPECT_EQ(grid()[cellIndex(6, 6)], 0);
    EXPECT_EQ(grid()[cellIndex(30, 20)], 1);
}

TEST_F(DrawingTools, TheMenuOffersEveryToolWithItsShortcut) {
    QStringList texts;
    for (QAction* a : form->toolMenu->actions()) texts << a->text() + " " + a->shortcut().toString();
    EXPECT_EQ(texts, QStringList({"Crayon Ctrl+Shift+P", "Ligne Ctrl+Shift+L", "Rectangle Ctrl+Shift+R",
                                  "Rectangle plein Ctrl+Alt+R", "Ellipse Ctrl+Shift+O",
                                  "Ellipse pleine Ctrl+Alt+O", "Remplir une zone Ctrl+Shift+F",
                                  "Sélection Ctrl+Shift+S"}));
    EXPECT_TRUE(form->contextMenu->actions().contains(form->toolMenu->menuAction()));
    // Entry 2 of the menu is the rectangle. The checks show that choosing it unchecks the pencil,
    // the tool that was checked before.
    form->toolMenu->actions()[2]->trigger();
    EXPECT_EQ(form->tool(), Tool::Rectangle);
    EXPECT_TRUE(form->toolMenu->actions()[2]->isChecked());
    EXPECT_FALSE(form->toolMenu->actions()[0]->isChecked());
    // The shortcuts reach the window from the text entry too, and type nothing.
    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->tool(), Tool::Line);
    EXPECT_EQ(grid(), PixelGrid{});
}

}  // namespace
}  // namespace vitrolux::testing
