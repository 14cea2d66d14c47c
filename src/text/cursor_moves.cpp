/*
 * Turns the four arrow codes into cursor moves and applies one move to an LCD_Ram index. The sums
 * are done in 64 bits, so any 32-bit cursor, even one outside LCD_Ram, moves without overflow.
 */
#include "text/cursor_moves.h"

#include "model/picture.h"

namespace vitrolux {

std::optional<CursorMove> cursorMoveFor(int code) {
    switch (code) {
    case 37: return CursorMove::Left;
    case 38: return CursorMove::Up;
    case 39: return CursorMove::Right;
    case 40: return CursorMove::Down;
    default: return std::nullopt;
    }
}

std::int32_t movedCursor(std::int32_t p, CursorMove move) {
    constexpr std::int32_t last = kRamBytes - 1;
    // 64-bit sums: the cursor is any 32-bit value as far as this is concerned.
    switch (move) {
    case CursorMove::Left: {
        const std::int64_t q = std::int64_t{p} - 1;
        // Left from 0, or from any negative cursor, wraps to the last byte.
        return q < 0 ? last : static_cast<std::int32_t>(q);
    }
    case CursorMove::Up: {
        const std::int64_t q = std::int64_t{p} - kColumns;
        return q < 0 ? 0 : static_cast<std::int32_t>(q);
    }
    case CursorMove::Right: {
        const std::int64_t q = std::int64_t{p} + 1;
        return q > last ? 0 : static_cast<std::int32_t>(q);
    }
    case CursorMove::Down: {
        const std::int64_t q = std::int64_t{p} + kColumns;
        // A sum past the last byte keeps only its column, q % kColumns, which lands in the top
        // bank.
        return q > last ? static_cast<std::int32_t>(q % kColumns) : static_cast<std::int32_t>(q);
    }
    }
    // Reached only for an enum value outside the four cases, which leaves the cursor as it was.
    return p;
}

}  // namespace vitrolux
