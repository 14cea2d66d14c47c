// Grid painting handlers.
#include "window/form1.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"

namespace vitrolux {

// Paints the form by painting its cells and selection frame.
void TForm1::FormPaint() { Paint_Cells(); }

void TForm1::PaintBox1Paint() { vitrolux::PaintBox1Paint(*PaintBox1, bench_.picture); }

// The cells are painted first and the selection frame after them, so the frame is drawn last.
void TForm1::Paint_Cells() {
    vitrolux::Paint_Cells(*PaintBox1, bench_.picture);
    paintSelectionFrame();
}

// Runs both paint paths in turn: the form's cells with their frame, then the paint box.
void TForm1::repaintWindow() {
    FormPaint();
    PaintBox1Paint();
}

}  // namespace vitrolux
