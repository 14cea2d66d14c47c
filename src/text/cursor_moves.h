// The four moves of the text cursor, from the arrow keys or from the
// characters % & ' ( typed in the text entry.
#pragma once

#include <cstdint>
#include <optional>

namespace vitrolux {

enum class CursorMove : std::uint8_t { Left, Up, Right, Down };

// The move for a virtual-key code (37..40, the arrow keys) or a typed
// character code (37..40, % & ' (): the same four numbers in both.
std::optional<CursorMove> cursorMoveFor(int code);

// The cursor after a move from p. Left and right step through LCD_Ram in
// index order and wrap at its two ends; up from the top bank goes to 0; down
// from the bottom bank goes to the same column of the top bank.
std::int32_t movedCursor(std::int32_t p, CursorMove move);

}  // namespace vitrolux
