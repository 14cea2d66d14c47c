/*
 * Keeps undo and redo steps in two deques. record() pushes the picture from before a change onto
 * the undo side; undo() and redo() share move(), which pops a step, hands back its picture and
 * cursor, and pushes it onto the other side holding the current picture instead.
 */
#include "model/picture_history.h"

#include <algorithm>

namespace vitrolux {

void PictureHistory::keep(Step& step, const PixelGrid& grid) {
    // Only a grid of 0s and 1s survives packing and unpacking; anything else is copied whole.
    const bool twoLevel =
        std::all_of(grid.begin(), grid.end(), [](std::int32_t c) { return c == 0 || c == 1; });
    if (twoLevel) {
        step.exact.reset();
        for (int b = 0; b < kBanks; ++b)
            for (int x = 0; x < kColumns; ++x) step.packed[b * kColumns + x] = packedByte(grid, b, x);
    } else {
        step.exact = std::make_unique<PixelGrid>(grid);
    }
}

PixelGrid PictureHistory::picture(const Step& step) {
    if (step.exact) return *step.exact;
    Picture p;
    std::copy(step.packed.begin(), step.packed.end(), p.LCD_Ram.begin());
    Unpack_LCD_Ram(p);
    return p.Pixel_Grid;
}

bool PictureHistory::record(const PixelGrid& before, std::int32_t cursorBefore,
                            const PixelGrid& after, std::int32_t cursorAfter, bool sent) {
    // Returning before redo_ is cleared means a change that changed nothing keeps what could be
    // redone.
    if (before == after && cursorBefore == cursorAfter) return false;
    redo_.clear();
    // With a limit of 0 the redo side is still emptied, but nothing is kept.
    if (maxSteps_ == 0) return false;
    if (undo_.size() == maxSteps_) undo_.pop_front();
    Step step;
    keep(step, before);
    step.cursorBefore = cursorBefore;
    step.cursorAfter = cursorAfter;
    step.sent = sent;
    undo_.push_back(std::move(step));
    return true;
}

std::optional<PictureHistory::Restore> PictureHistory::move(std::deque<Step>& from,
                                                            std::deque<Step>& to,
                                                            const PixelGrid& current,
                                                            bool undoing) {
    if (from.empty()) return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    Restore restore;
    restore.grid = picture(step);
    // Undoing puts the cursor back where it was before, and redoing puts it where the step left
    // it.
    if (step.cursorBefore != step.cursorAfter)
        restore.cursor = undoing ? step.cursorBefore : step.cursorAfter;
    restore.send = step.sent;
    // The same step, now holding the picture that takes it back again.
    keep(step, current);
    to.push_back(std::move(step));
    return restore;
}

std::optional<PictureHistory::Restore> PictureHistory::undo(const PixelGrid& current) {
    return move(undo_, redo_, current, true);
}

std::optional<PictureHistory::Restore> PictureHistory::redo(const PixelGrid& current) {
    return move(redo_, undo_, current, false);
}

}  // namespace vitrolux
