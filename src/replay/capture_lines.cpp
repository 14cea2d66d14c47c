#include "replay/capture_lines.h"

#include "lcdlink/pin_map.h"
#include "replay/capture_channels.h"

namespace vitrolux {

CaptureLines::CaptureLines(LineSink& out, bool hasRes, bool hasVdd) : out_(out), hasRes_(hasRes) {
    if (!hasRes) forced_ |= pin::RES;
    if (!hasVdd) forced_ |= pin::VDD;
}

void CaptureLines::timeReached(std::uint64_t fs) {
    if (fs != time_) commit();
    time_ = fs;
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
    const std::uint8_t now = lines_ | forced_;
    if (any_ && now == written_) return;
    if (!hasRes_ && (now & pin::VDD) != 0 && (!any_ || (written_ & pin::VDD) == 0))
        out_.linesAt(time_, static_cast<std::uint8_t>(now & ~pin::RES));  // the assumed reset
    out_.linesAt(time_, now);
    written_ = now;
    any_ = true;
}

}  // namespace vitrolux
