// Whole frames: the module never receives partial updates.
#pragma once

#include "lcdlink/line_driver.h"
#include "lcdlink/workbench.h"
#include "model/picture.h"

namespace vitrolux {

// 516 bytes: for each bank, set X 0, set Y bank, then its 84 data bytes.
// Does not look at whether a port is open.
void Upload_Frame(LineDriver& lines, const LcdRam& ram);

// While a port is open: pack Pixel_Grid into LCD_Ram and upload it.
// Otherwise nothing, not even the pack.
void Send_Picture(Workbench& bench);

}  // namespace vitrolux
