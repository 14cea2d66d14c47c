// Powering the module up: supply and reset pulse, the controller's
// initialisation, then the two-line greeting, which also becomes the picture
// in Pixel_Grid. Powering down is Lines_Off alone: the supply goes with the
// other lines and no command is sent first.
#pragma once

#include <cstdint>
#include <span>

#include "lcdlink/line_driver.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

// Supply on with reset held low, 500 ms to settle, then a 200 ms reset
// pulse. Each line setter writes only when its line changes.
void Supply_And_Reset(Workbench& bench);

// Extended set, Vop 72, temperature coefficient 2, bias 3, then the basic
// set (horizontal addressing, chip active) and normal display mode.
void Init_Controller(LineDriver& lines);
// Those six command bytes, for pictures of the glass they leave.
std::span<const std::uint8_t> initCommands();

// A blank frame, "Pixado" at normal size at Cursor_Pos, then "GLOWBAR" at
// double size over banks 1 and 2, each step uploaded; then Pixel_Grid is
// rebuilt from LCD_Ram. Leaves Cursor_Pos just behind the greeting.
void Show_Greeting(Workbench& bench);

// The three in turn: what pressing "LCD OFF" does to the module.
void Power_On_Module(Workbench& bench);

}  // namespace vitrolux
