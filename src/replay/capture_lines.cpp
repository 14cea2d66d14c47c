/*
 * Collects the level changes of each time stamp and passes one line byte to the LineSink for each
 * time stamp whose lines differ from the last byte written. SCE is masked out where it is tied
 * low, and absent RES and VDD are forced high. Without a RES signal, a reset is inserted when the
 * supply comes on.
 */
#include "replay/capture_lines.h"

#include "lcdlink/pin_map.h"
#include "replay/capture_channels.h"

namespace vitrolux {

CaptureLines::CaptureLines(LineSink& out, bool hasRes, bool hasVdd, StartState start, bool sceTiedLow)
    : out_(out), hasRes_(hasRes), resetAtStart_(start == StartState::Reset) {
    if (sceTiedLow) keepMask_ = static_cast<std::uint8_t>(pin::kModuleLines & ~pin::SCE);
    if (!hasRes) forced_ |= pin::RES;
    if (!hasVdd) forced_ |= pin::VDD;
}

void CaptureLines::timeReached(std::uint64_t fs) {
    // Levels given before the first time stamp are those it starts with.
    if (fs != time_ && timed_) commit();
    time_ = fs;
    timed_ = true;
}

void CaptureLines::valueChanged(int slot, char level) {
    if (slot < 0 || slot >= kCaptureLines) return;
    const std::uint8_t mask = kMaskOfLine[slot];
    if (level == '1') {
        lines_ |= mask;
    } else {
        if (level != '0') ++unknown_;
        lines_ &= static_cast<std::uint8_t>(~mask);
    }
}

void CaptureLines::commit() {
    const std::uint8_t now = static_cast<std::uint8_t>((lines_ & keepMask_) | forced_);
    if (any_ && now == written_) return;
    // Example: with no RES signal, VDD going from 0 to 1 at t writes linesAt(t, lines with RES
    // low) and then linesAt(t, lines with RES forced high).
    if (!hasRes_ && (now & pin::VDD) != 0 && (any_ ? (written_ & pin::VDD) == 0 : resetAtStart_))
        out_.linesAt(time_, static_cast<std::uint8_t>(now & ~pin::RES));  // the assumed reset
    out_.linesAt(time_, now);
    written_ = now;
    any_ = true;
}

}  // namespace vitrolux
