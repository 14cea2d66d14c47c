// The window as the desktop shows it: port boxes right in the first frame,
// and a window that was covered or minimised repaints from the picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QWindow>

#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace vitrolux::testing {
namespace {

class WindowRepaint : public FormTest {
protected:
    QColor shownCell(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center());
    }
    // The column and row of the cell that a cursor position designates.
    static QPoint cursorCell(std::int32_t pos) { return {pos % kColumns, pos / kColumns * 8}; }
};

// The boxes follow the port count before any activation: on a desktop
// without a window manager none ever comes.
TEST_F(WindowRepaint, PortBoxesAreRightWhenTheWindowFirstShows) {
    for (const std::uint8_t count : std::initializer_list<std::uint8_t>{1, 2}) {
        bench.VicLPT.setPortCount(count);
        form = std::make_unique<TForm1>(bench, &services);
        form->setAttribute(Qt::WA_ShowWithoutActivating);
        form->show();  // no event processed yet: nothing but the show
        EXPECT_TRUE(form->Sel_LPT1->isVisible()) << int(count);
        EXPECT_EQ(form->Sel_LPT2->isVisible(), count == 2) << int(count);
        EXPECT_FALSE(form->isActiveWindow());
    }
}

// Power on, then Up and Right in the text field: the cursor cell that Right
// erased lies on a dark pixel of the greeting and shows silver until the
// window repaints, which paints it from Pixel_Grid again.
TEST_F(WindowRepaint, RestoredWindowRepaintsErasedCursorCellFromThePicture) {
    recordOn(1);
    Open_Port(bench, 1);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    clickCentre(form->LCD_on_off);
    clickCentre(form->Memo1);
    typeKey(form->Memo1, Qt::Key_Up, QString());
    const std::int32_t erased = bench.picture.Cursor_Pos;
    typeKey(form->Memo1, Qt::Key_Right, QString());
    const QPoint cell = cursorCell(erased);
    ASSERT_EQ(bench.picture.Pixel_Grid[cellIndex(cell.x(), cell.y())], 1)
        << "the erased cell should lie on a dark pixel of the greeting, cursor " << erased;
    ASSERT_EQ(shownCell(cell.x(), cell.y()), colors::clSilver);

    form->showMinimized();
    QCoreApplication::processEvents();
    form->showNormal();
    // What the desktop sends when the window is back on screen.
    QExposeEvent expose(QRegion(form->rect()));
    QCoreApplication::sendEvent(form->windowHandle(), &expose);
    QCoreApplication::processEvents();

    EXPECT_EQ(shownCell(cell.x(), cell.y()), colors::clBlack);
    const QPoint now = cursorCell(bench.picture.Cursor_Pos);
    EXPECT_EQ(shownCell(now.x(), now.y()), colors::clLime);
    // And the widget shows its canvas.
    const QImage shown = form->PaintBox1->grab().toImage();
    EXPECT_EQ(shown.pixelColor(cellRect(cell.x(), cell.y()).center()), colors::clBlack);
}

// Our own repaints after an edit do not count as the window's: a cell
// painted by hand stays until the window is exposed again.
TEST_F(WindowRepaint, UpdatesOfOurOwnKeepWhatWasPainted) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Paint_Cursor_Cell(*form->PaintBox1, 300, colors::clLime);
    form->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownCell(300 % kColumns, 300 / kColumns * 8), colors::clLime);
}

}  // namespace
}  // namespace vitrolux::testing
