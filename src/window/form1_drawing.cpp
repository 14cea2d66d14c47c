// Mouse drawing, pen and fill.
#include "window/form1.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "lcdlink/frame_upload.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace vitrolux {

void TForm1::PaintBox1DragOver(int x, int y) {
    // A pointer on a grid line belongs to the cell right of or below it.
    const int cellW = PaintBox1->width() / kColumns;
    const int cellH = PaintBox1->height() / kRows;
    if (cellW <= 0 || cellH <= 0 || x < 0 || y < 0) return;
    const int c = x / cellW;
    const int r = y / cellH;
    if (c >= kColumns || r >= kRows) return;
    if (tool() != DrawingTool::Pen) {
        toolDragOver({c, r});
        return;
    }
    const bool black = LedButton1->Down();
    // The box's backing image is the window's surface at the box's place.
    PaintBox1->fillRect(cellRect(c, r), black ? colors::clBlack : colors::clSilver);
    bench_.picture.Pixel_Grid[cellIndex(c, r)] = black ? 1 : 0;
}

// Push-pull swatches: the click has already toggled the clicked one.
void TForm1::LedButton1Click() { LedButton2->setDown(false); }
void TForm1::LedButton2Click() { LedButton1->setDown(false); }

void TForm1::Fill_LCDClick() {
    const EditStep step = beginStep();
    bench_.picture.Pixel_Grid.fill(LedButton1->Down() ? 1 : 0);
    Send_Picture(bench_);
    endStep(step, true);
    Paint_Cells();
}

}  // namespace vitrolux
