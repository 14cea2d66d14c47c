// Text entry and cursor keys.
#include "app/form1.h"

namespace vitrolux {

void TForm1::Memo1KeyDown(int) {}
void TForm1::Memo1KeyPress(unsigned char) {}

}  // namespace vitrolux
