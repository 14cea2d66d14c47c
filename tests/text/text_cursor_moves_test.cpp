#include "text/cursor_moves.h"
#include "case_name.h"

#include <gtest/gtest.h>

namespace vitrolux {
namespace {

struct MoveCase {
    std::int32_t from;
    CursorMove move;
    std::int32_t to;
};

class CursorMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoves, FollowTheTableAndItsWraps) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(movedCursor(c.from, c.move), c.to);
}

using M = CursorMove;
INSTANTIATE_TEST_SUITE_P(
    Table, CursorMoves,
    ::testing::Values(
        // Left and right run through LCD_Ram in index order, across banks.
        MoveCase{0, M::Left, 503}, MoveCase{84, M::Left, 83}, MoveCase{200, M::Left, 199},
        MoveCase{503, M::Right, 0}, MoveCase{83, M::Right, 84}, MoveCase{502, M::Right, 503},
        // Up from the top bank goes to 0, not to the same column.
        MoveCase{40, M::Up, 0}, MoveCase{84, M::Up, 0}, MoveCase{83, M::Up, 0},
        MoveCase{200, M::Up, 116},
        // Down from the bottom bank goes to the same column at the top.
        MoveCase{419, M::Down, 503}, MoveCase{420, M::Down, 0}, MoveCase{450, M::Down, 30},
        MoveCase{503, M::Down, 83}, MoveCase{0, M::Down, 84},
        // 504, just behind a letter in the last cell.
        MoveCase{504, M::Left, 503}, MoveCase{504, M::Up, 420}, MoveCase{504, M::Down, 0},
        MoveCase{504, M::Right, 0}), ::vitrolux::testing::CaseName{});

TEST(CursorMoveFor, OnlyThirtySevenToFortyMove) {
    EXPECT_EQ(cursorMoveFor(37), M::Left);
    EXPECT_EQ(cursorMoveFor(38), M::Up);
    EXPECT_EQ(cursorMoveFor(39), M::Right);
    EXPECT_EQ(cursorMoveFor(40), M::Down);
    for (int code : {0, 8, 13, 36, 41, 65})
        EXPECT_FALSE(cursorMoveFor(code).has_value()) << code;
}

}  // namespace
}  // namespace vitrolux
