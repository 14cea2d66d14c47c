// Module power-on and power-off.
#include "app/form1.h"

namespace vitrolux {

void TForm1::LCD_on_offDown() {}
void TForm1::LCD_on_offUp() {}

}  // namespace vitrolux
