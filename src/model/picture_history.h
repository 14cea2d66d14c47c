// Undo and redo of the picture. Each step keeps one picture, packed into
// the 504 bytes of a frame (the one before the step while it waits to be
// undone, the one after it while it waits to be redone), the text cursor
// before and after, and whether the step sent its picture to the module.
// Bounded: the oldest step goes when a new one would pass the limit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "model/picture.h"

namespace vitrolux {

class PictureHistory {
public:
    static constexpr std::size_t kMaxSteps = 1000;

    explicit PictureHistory(std::size_t maxSteps = kMaxSteps) : maxSteps_(maxSteps) {}

    // What undo or redo puts back.
    struct Restore {
        PixelGrid grid{};
        // Set only when the step moved the cursor.
        std::optional<std::int32_t> cursor;
        // The step sent its picture, so the restored one is sent too.
        bool send = false;
    };

    // A step that took the picture and cursor from `before` to `after`.
    // Nothing is kept when it changed neither; otherwise what could be
    // redone is forgotten. True when a step was kept.
    bool record(const PixelGrid& before, std::int32_t cursorBefore, const PixelGrid& after,
                std::int32_t cursorAfter, bool sent);

    // `current` is the picture now, kept for the redo (or the undo) that
    // takes this step back again. Nothing when there is no step.
    std::optional<Restore> undo(const PixelGrid& current);
    std::optional<Restore> redo(const PixelGrid& current);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }

private:
    struct Step {
        std::array<std::uint8_t, kRamBytes> packed{};
        // Only for a picture with cells other than 0 and 1 (a foreign
        // picture file), which 504 bytes cannot hold.
        std::unique_ptr<PixelGrid> exact;
        std::int32_t cursorBefore = 0;
        std::int32_t cursorAfter = 0;
        bool sent = false;
    };
    static void keep(Step& step, const PixelGrid& grid);
    static PixelGrid picture(const Step& step);
    static std::optional<Restore> move(std::deque<Step>& from, std::deque<Step>& to,
                                       const PixelGrid& current, bool undoing);

    std::size_t maxSteps_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
};

}  // namespace vitrolux
