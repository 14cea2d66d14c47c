// Mouse drawing, pen and fill.
#include "app/form1.h"

namespace vitrolux {

void TForm1::PaintBox1DragOver(int, int) {}
void TForm1::LedButton1Click() {}
void TForm1::LedButton2Click() {}
void TForm1::Fill_LCDClick() {}

}  // namespace vitrolux
