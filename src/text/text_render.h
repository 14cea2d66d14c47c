// Text written straight into LCD_Ram at Cursor_Pos. Nothing here sends to
// the module or touches Pixel_Grid: callers upload and unpack themselves.
//
// A normal-size character is 6 whole bytes from Cursor_Pos (5 glyph columns
// and a blank one) in the cursor's bank. A double-size character is 12
// columns wide over the cursor's bank (its lower half) and the bank above
// (its upper half).
#pragma once

#include <cstdint>
#include <string_view>

#include "model/picture.h"

namespace vitrolux {

constexpr std::uint8_t kNormalSize = 0;
constexpr std::uint8_t kDoubleSize = 1;

// Draws `code` at Cursor_Pos and moves the cursor just behind it: 6 columns
// on at normal size, 12 at double size. Codes without a glyph draw the
// checkerboard. A character that would not lie wholly inside LCD_Ram (a
// double-size one in the top bank, anything that would run past byte 503 or
// start before byte 0) is skipped: no byte changes and the cursor stays.
// Sizes other than the two above draw nothing.
void Draw_Char(Picture& picture, std::uint8_t size, std::uint8_t code);

// Draw_Char for each character of `text`, first to last.
void Draw_Text(Picture& picture, std::uint8_t size, std::string_view text);

// Cursor_Pos to text column `column` (1..14, 6 display columns each) of
// text row `row` (1..6, the bank plus one). Arguments off that grid are
// refused: the cursor stays where it is.
void Set_Text_Pos(Picture& picture, std::uint8_t column, std::uint8_t row);

}  // namespace vitrolux
