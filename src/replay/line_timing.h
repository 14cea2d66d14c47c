// The data sheet's serial-interface timing, judged from a capture's time
// stamps: SCLK cycle and phases, SCE, SDIN and D/C set-up and hold, and the
// reset pulse. Every limit is a minimum, and a value on it keeps it. Time
// stamps written by a simulator or a tracer are exact (r = 0). Those of a
// logic analyser are only as exact as its sampling period r: an interval
// measured as d lies between d - r and d + r, so a limit is broken only
// when d + r stays under it, and left undecided when the limit falls
// inside that range.
#pragma once

#include <cstdint>

#include "replay/replay_findings.h"

namespace vitrolux {

class LineTiming {
public:
    LineTiming(ReplayFindings& findings, std::uint64_t resolutionFs)
        : findings_(findings), resolution_(resolutionFs) {}

    // The lines change from `before` to `after` at `fs` (masks in pin::);
    // `pendingBits` are the bits of the byte in transit before the change.
    void check(std::uint64_t fs, std::uint8_t before, std::uint8_t after, int pendingBits);
    // The supply about to come on rose before the capture began: a RES low
    // at that moment has no known start, so its width is not judged.
    void supplyTimeUnknown() { supplyUnknown_ = true; }

private:
    struct Mark {
        std::uint64_t fs = 0;
        bool valid = false;
        void set(std::uint64_t t) {
            fs = t;
            valid = true;
        }
    };
    // Most intervals keep their limit by far: only those that come within
    // the sampling step of it leave the per-edge path.
    void judge(FindingKind kind, std::uint64_t measured, std::uint64_t limit, std::uint64_t at) {
        if (measured < limit + resolution_) [[unlikely]]
            judgeClose(kind, measured, limit, at);
    }
    void judgeClose(FindingKind kind, std::uint64_t measured, std::uint64_t limit, std::uint64_t at);

    ReplayFindings& findings_;
    std::uint64_t resolution_;
    Mark rise_, fall_, sdin_, dc_, eighth_, sceLow_, sceHigh_, resLow_;
    bool sdinSinceRise_ = false;
    bool dcSinceEighth_ = false;
    bool firstRise_ = false;
    bool supplyUnknown_ = false;
};

}  // namespace vitrolux
