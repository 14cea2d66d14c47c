/*
 * Folds the controller's events into readable log entries. controllerEvent holds back a Set X 0
 * and what follows it in pending_ while it matches the 18-event frame pattern, then commits one
 * Frame in their place. Events that do not fit are flushed as they are. Otherwise a data event
 * that continues the last entry's addresses, and any clock-edge-with-supply-off count, are added
 * to that entry. commit can fold repeats, keeps at most capacity_ entries, and advances first_ for
 * each one dropped so serials never change.
 */
#include "pcd8544/controller_log.h"

#include "pcd8544/pcd8544_controller.h"

namespace vitrolux {

namespace {

// With 6 banks this is 18 events.
constexpr std::size_t kFrameEvents = 3 * kBanks;  // Set X 0, Set Y n, data

// A warning-free command only, so a Set X 0 flagged, for example, as before the first reset never
// starts a frame.
bool isCommand(const ControllerEvent& e, std::uint8_t byte) {
    return e.kind == ControllerEventKind::Command && e.byte == byte &&
           e.warning == ControllerWarning::None;
}

}  // namespace

// A capacity of 0 becomes 1, so commit always keeps at least the newest entry.
ControllerLog::ControllerLog(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

// Compares every field except time, lastTime and repeats, so the same frame sent at two times
// matches and can fold.
bool ControllerLog::sameEvent(const ControllerEvent& a, const ControllerEvent& b) {
    return a.kind == b.kind && a.warning == b.warning && a.instruction == b.instruction &&
           a.byte == b.byte && a.extendedSet == b.extendedSet && a.poweredDown == b.poweredDown &&
           a.vertical == b.vertical && a.x == b.x && a.y == b.y && a.lastX == b.lastX &&
           a.lastY == b.lastY && a.cause == b.cause && a.count == b.count;
}

bool ControllerLog::extendsRun(const ControllerEvent& run, const ControllerEvent& e) {
    // A folded line stands for several whole events: it takes no more bytes.
    if (run.repeats > 1) return false;
    if (run.kind != e.kind || run.warning != e.warning) return false;
    // Clock edges with the supply off have no address, so any two such counts in a row merge.
    if (e.kind == ControllerEventKind::Unpowered) return true;
    if (e.kind != ControllerEventKind::Data || run.vertical != e.vertical ||
        run.poweredDown != e.poweredDown)
        return false;
    // Example: a horizontal run ending at X 83 of bank 2 moves to X 0 of bank 3, so e must start
    // there. A run ending at X 83 of bank 5 wraps to 0,0, and that ends the run.
    std::uint8_t x = run.lastX, y = run.lastY;
    advanceAddress(x, y, run.vertical);
    // A run ends where the address counter wraps to the start of the RAM.
    return e.x == x && e.y == y && (x != 0 || y != 0);
}

void ControllerLog::extend(ControllerEvent& run, const ControllerEvent& e) {
    run.count += e.count;
    run.lastX = e.lastX;
    run.lastY = e.lastY;
}

// While the last pending event is a data run short of 84 bytes, only a continuation that stays
// within 84 is accepted. Otherwise slot modulo 3 says what comes next: with 4 events pending, bank
// is 1 and slot 1 needs Set Y 1 (0x41).
bool ControllerLog::framePatternContinues(const ControllerEvent& e) const {
    // A bank's run must be filled before the next bank's Set X comes.
    if (!pending_.empty() && pending_.back().kind == ControllerEventKind::Data &&
        pending_.back().count < kColumns)
        return extendsRun(pending_.back(), e) && pending_.back().count + e.count <= kColumns;
    const std::size_t slot = pending_.size();
    const auto bank = static_cast<std::uint8_t>(slot / 3);
    switch (slot % 3) {
    case 0:
        return isCommand(e, 0x80);  // Set X 0
    case 1:
        return isCommand(e, static_cast<std::uint8_t>(0x40 | bank));  // Set Y bank
    default:
        return e.kind == ControllerEventKind::Data && e.warning == ControllerWarning::None &&
               !e.vertical && !e.poweredDown && e.x == 0 && e.y == bank && e.count <= kColumns;
    }
}

void ControllerLog::addToFrame(const ControllerEvent& e) {
    if (!pending_.empty() && pending_.back().kind == ControllerEventKind::Data &&
        pending_.back().count < kColumns && extendsRun(pending_.back(), e))
        extend(pending_.back(), e);
    else
        pending_.push_back(e);
    // Complete only once all 18 events are present and bank 5's run has all 84 bytes. The Frame
    // takes the time of the first Set X 0.
    if (pending_.size() == kFrameEvents && pending_.back().count == kColumns) {
        ControllerEvent frame;
        frame.kind = ControllerEventKind::Frame;
        frame.count = kRamBytes;
        frame.time = pending_.front().time;
        pending_.clear();
        commit(frame);
    }
}

void ControllerLog::commit(const ControllerEvent& e) {
    if (fold_ && !entries_.empty() && sameEvent(entries_.back(), e)) {
        ControllerEvent& last = entries_.back();
        last.repeats += e.repeats;
        // If e is itself folded, its lastTime is the newest time; otherwise its own time is.
        last.lastTime = e.repeats > 1 ? e.lastTime : e.time;
        return;
    }
    entries_.push_back(e);
    if (entries_.size() > capacity_) {
        entries_.pop_front();
        // Each dropped entry moves first_, so every kept entry keeps its serial.
        ++first_;
    }
}

void ControllerLog::flush() {
    if (pending_.empty()) return;
    // Held events go in one by one, with no run merging, though folding still applies.
    for (const ControllerEvent& p : pending_) commit(p);
    pending_.clear();
    ++changes_;
}

void ControllerLog::controllerEvent(const ControllerEvent& e) {
    ++changes_;
    if (!pending_.empty()) {
        // On a mismatch the held events are flushed first; e is then handled afresh and may itself
        // start a new frame.
        if (framePatternContinues(e)) {
            addToFrame(e);
            return;
        }
        flush();
    }
    if (isCommand(e, 0x80)) {  // Set X 0 may begin a frame
        // Stays out of entries() until a mismatch or flush, which is why a view must call flush
        // before it reads.
        pending_.push_back(e);
        return;
    }
    if (!entries_.empty() && extendsRun(entries_.back(), e)) {
        extend(entries_.back(), e);
        return;
    }
    commit(e);
}

void ControllerLog::clear() {
    // Serials carry on from where they were: endSerial() is the same before and after.
    first_ += entries_.size();
    entries_.clear();
    pending_.clear();
    ++changes_;
}

}  // namespace vitrolux
