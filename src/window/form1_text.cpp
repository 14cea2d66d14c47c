// Text entry and cursor keys.
#include "window/form1.h"
#include "controls/colors.h"
#include "lcdlink/frame_upload.h"
#include "text/cursor_moves.h"
#include "text/text_render.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace vitrolux {

namespace {

// The cell left behind turns silver whatever its pixel; the next full
// repaint gives it its true colour again.
void moveCursor(TForm1& form, CursorMove move) {
    std::int32_t& pos = form.bench().picture.Cursor_Pos;
    Paint_Cursor_Cell(*form.PaintBox1, pos, colors::clSilver);
    pos = movedCursor(pos, move);
    Paint_Cursor_Cell(*form.PaintBox1, pos, colors::clLime);
}

// The characters drawn when typed: A..Z, [ \ ] ^ _ ` and a..z.
constexpr unsigned char kFirstTyped = 65;
constexpr unsigned char kLastTyped = 122;

}  // namespace

// Shift state is not looked at: a modified arrow moves the cursor the same.
void TForm1::Memo1KeyDown(int key) {
    if (const auto move = cursorMoveFor(key)) moveCursor(*this, *move);
}

void TForm1::Memo1KeyPress(unsigned char key) {
    if (const auto move = cursorMoveFor(key)) {
        moveCursor(*this, *move);
        return;
    }
    if (key < kFirstTyped || key > kLastTyped) return;
    Picture& picture = bench_.picture;
    const EditStep step = beginStep();
    Draw_Char(picture, kNormalSize, key);
    // The whole frame, not just the changed columns; then the grid follows
    // LCD_Ram, so unsent edits of Pixel_Grid are dropped.
    Upload_Frame(bench_.lines, picture.LCD_Ram);
    Unpack_LCD_Ram(picture);
    endStep(step, true);
    Paint_Cells();
    Paint_Cursor_Cell(*PaintBox1, picture.Cursor_Pos, colors::clLime);
}

}  // namespace vitrolux
