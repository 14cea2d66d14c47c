// The controller's input as a log a person can read: consecutive data
// bytes written to consecutive addresses become one run ("84 data bytes,
// bank 2, X 0–83"), a whole RAM image sent bank by bank as Upload_Frame
// sends it (Set X 0, Set Y n, 84 bytes, for banks 0 to 5) one Frame, and
// clock edges with the supply off one count. With folding on, an entry
// that repeats the one before (a frame sent 25 times a second) counts on
// that line instead of adding one. Only the newest `capacity`
// entries are kept, so that the log costs the same after an hour of
// scrolling as after a second.
//
// Entries only ever change at the end: the last one may grow (a run) and
// new ones appear. `serial` numbers let a view append just what is new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "pcd8544/controller_event.h"

namespace vitrolux {

class ControllerLog : public ControllerEventSink {
public:
    static constexpr std::size_t kDefaultCapacity = 2000;

    explicit ControllerLog(std::size_t capacity = kDefaultCapacity);

    void controllerEvent(const ControllerEvent& event) override;

    // Entries held, oldest first; the first has serial firstSerial().
    const std::deque<ControllerEvent>& entries() const { return entries_; }
    std::uint64_t firstSerial() const { return first_; }
    // Serial that the next new entry will get.
    std::uint64_t endSerial() const { return first_ + entries_.size(); }
    // Moves whenever an entry is added or the last one changes.
    std::uint64_t changeCount() const { return changes_; }
    std::size_t capacity() const { return capacity_; }
    // Folds repeats into the last entry (its `repeats` and `lastTime`).
    void setFoldRepeats(bool fold) { fold_ = fold; }
    bool foldsRepeats() const { return fold_; }
    // Events that may still become part of a Frame, not yet in entries().
    std::size_t pendingCount() const { return pending_.size(); }

    // Moves what may still become a Frame into entries(): call when the
    // input has stopped (a view before it reads, a replay at its end).
    void flush();
    // Everything held and pending goes; serials keep counting.
    void clear();

private:
    static bool sameEvent(const ControllerEvent& a, const ControllerEvent& b);
    static bool extendsRun(const ControllerEvent& run, const ControllerEvent& e);
    static void extend(ControllerEvent& run, const ControllerEvent& e);
    bool framePatternContinues(const ControllerEvent& e) const;
    void addToFrame(const ControllerEvent& e);
    void commit(const ControllerEvent& e);

    std::deque<ControllerEvent> entries_;
    // Events that so far follow the frame pattern; at most 18.
    std::vector<ControllerEvent> pending_;
    std::size_t capacity_;
    std::uint64_t first_ = 0;
    std::uint64_t changes_ = 0;
    bool fold_ = false;
};

}  // namespace vitrolux
