/*
 * Checks PictureHistory: record takes the picture and cursor before and after an edit plus a send
 * flag, and it reports whether a step was kept. undo and redo each take the current picture and
 * return the grid to show, the cursor (empty when the step did not move it) and the step's send
 * flag. They return nothing once there is no step left to take. A new step clears the redo steps,
 * and only the newest kMaxSteps steps are kept.
 */
#include "model/picture_history.h"

#include <gtest/gtest.h>

namespace vitrolux {
namespace {

PixelGrid withDark(std::initializer_list<std::pair<int, int>> cells) {
    PixelGrid g{};
    for (auto [x, y] : cells) g[cellIndex(x, y)] = 1;
    return g;
}

TEST(PictureHistory, UndoAndRedoWalkTheStepsBothWays) {
    PictureHistory h;
    const PixelGrid empty{}, a = withDark({{0, 0}}), ab = withDark({{0, 0}, {83, 47}});
    // The cursor is 0 both before and after this step, so undoing it will give back no cursor.
    ASSERT_TRUE(h.record(empty, 0, a, 0, false));  // a stroke: cursor stays
    ASSERT_TRUE(h.record(a, 0, ab, 6, true));      // a letter: cursor moves, picture sent

    // Undo is handed the picture now on screen and returns the step's before picture, with that
    // step's cursor and send flag.
    auto r = h.undo(ab);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, a);
    EXPECT_EQ(r->cursor, 0);
    EXPECT_TRUE(r->send);
    r = h.undo(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, empty);
    EXPECT_FALSE(r->cursor) << "a step that did not move the cursor leaves it where it is";
    EXPECT_FALSE(r->send);
    // Both steps have been undone, so undo now returns nothing.
    EXPECT_FALSE(h.undo(empty));

    r = h.redo(empty);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, a);
    r = h.redo(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, ab);
    EXPECT_EQ(r->cursor, 6);
    EXPECT_TRUE(r->send);
    EXPECT_FALSE(h.redo(ab));
    // Redoing both steps makes them both undoable again.
    EXPECT_EQ(h.undoCount(), 2u);
}

TEST(PictureHistory, NothingChangedIsNoStepAndANewStepForgetsTheRedo) {
    PictureHistory h;
    const PixelGrid a = withDark({{1, 1}}), b = withDark({{2, 2}});
    // The before and after pictures and cursors are all the same, so nothing is recorded and
    // record returns false.
    EXPECT_FALSE(h.record(a, 5, a, 5, true));
    EXPECT_FALSE(h.canUndo());
    ASSERT_TRUE(h.record(PixelGrid{}, 5, a, 5, false));
    ASSERT_TRUE(h.undo(a));
    EXPECT_TRUE(h.canRedo());
    // Cursor alone counts as a change.
    ASSERT_TRUE(h.record(PixelGrid{}, 5, PixelGrid{}, 11, true));
    // Recording the new step after an undo clears the step that could have been redone.
    EXPECT_FALSE(h.canRedo());
    EXPECT_FALSE(h.redo(b));
}

TEST(PictureHistory, KeepsTheNewestThousandSteps) {
    PictureHistory h;
    // Step i turns pixel i on: 1001 steps, the first of them forgotten.
    PixelGrid g{};
    // i runs from 0 to 1000 inclusive, which is 1001 steps; g[i] is a flat cell index, not an (x,
    // y) pair.
    for (int i = 0; i <= 1000; ++i) {
        const PixelGrid before = g;
        g[i] = 1;
        h.record(before, 0, g, 0, false);
    }
    EXPECT_EQ(h.undoCount(), PictureHistory::kMaxSteps);
    // Undoing all kMaxSteps kept steps ends at the picture left by step 0, whose own undo was
    // dropped.
    for (std::size_t n = 0; n < PictureHistory::kMaxSteps; ++n) {
        auto r = h.undo(g);
        ASSERT_TRUE(r);
        g = r->grid;
    }
    EXPECT_FALSE(h.undo(g));
    PixelGrid first{};
    first[0] = 1;  // the picture after the forgotten first step
    EXPECT_EQ(g, first);
    // Every step that was undone can now be redone.
    EXPECT_EQ(h.redoCount(), PictureHistory::kMaxSteps);
}

// Cell values other than 0 and 1 must come back as they were, through both undo and redo.
TEST(PictureHistory, ForeignCellValuesComeBackExactly) {
    PictureHistory h;
    PixelGrid foreign{};
    foreign[7] = 2;
    foreign[100] = -5;
    foreign[200] = 1;
    const PixelGrid after = withDark({{3, 3}});
    ASSERT_TRUE(h.record(foreign, 0, after, 0, true));
    auto r = h.undo(after);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, foreign);
    r = h.redo(foreign);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, after);
    r = h.undo(after);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid, foreign);
}

}  // namespace
}  // namespace vitrolux
