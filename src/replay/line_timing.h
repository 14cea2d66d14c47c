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

#include "lcdlink/pin_map.h"
#include "replay/replay_findings.h"

namespace vitrolux {

class LineTiming {
public:
    struct Mark {
        std::uint64_t fs = 0;
        bool valid = false;
        void set(std::uint64_t t) {
            fs = t;
            valid = true;
        }
    };
    // The marks that clock and data changes move, kept together so that a
    // run of such changes can work on a copy held in registers
    // (CaptureReplay::linesRun) and put it back.
    struct ClockMarks {
        Mark rise, fall, sdin, eighth;
        bool sdinSinceRise = false;
        bool dcSinceEighth = false;
    };

    LineTiming(ReplayFindings& findings, std::uint64_t resolutionFs)
        : findings_(findings), resolution_(resolutionFs) {}

    // The lines change from `before` to `after` at `fs` (masks in pin::);
    // `pendingBits` are the bits of the byte in transit before the change.
    void check(std::uint64_t fs, std::uint8_t before, std::uint8_t after, int pendingBits);
    // Whether clockOrData() may take the next change: the interface
    // listens and has seen a rising and a falling clock edge since SCE
    // fell, so every mark the clock and data rules measure from is set.
    bool steady() const { return steady_; }
    // The short form of check() for a change of SCLK and SDIN alone
    // (`changed` 1 to 3) in a steady state, the bulk of any traffic: the
    // same rules on the same marks. Where no interval comes within the
    // sampling step of its limit nothing can be found, and the marks move
    // on; else false with the marks untouched, and check() judges the
    // change. `eighthBit`: the change is the byte's eighth rising edge.
    bool clockOrData(ClockMarks& m, std::uint64_t fs, std::uint8_t changed, std::uint8_t after,
                     bool eighthBit) const;
    ClockMarks& clockMarks() { return clock_; }
    // The supply about to come on rose before the capture began: a RES low
    // at that moment has no known start, so its width is not judged.
    void supplyTimeUnknown() { supplyUnknown_ = true; }

private:
    // Most intervals keep their limit by far: only those that come within
    // the sampling step of it leave the per-edge path.
    void judge(FindingKind kind, std::uint64_t measured, std::uint64_t limit, std::uint64_t at) {
        if (measured < limit + resolution_) [[unlikely]]
            judgeClose(kind, measured, limit, at);
    }
    void judgeClose(FindingKind kind, std::uint64_t measured, std::uint64_t limit, std::uint64_t at);

    ReplayFindings& findings_;
    std::uint64_t resolution_;
    ClockMarks clock_;
    Mark dc_, sceLow_, sceHigh_, resLow_;
    bool firstRise_ = false;
    bool supplyUnknown_ = false;
    bool steady_ = false;
};

// SDIN moves with the data, so its part is written without branches;
// the clock's edges come in the order the firmware makes them, which the
// branch predictor learns.
inline bool LineTiming::clockOrData(ClockMarks& m, std::uint64_t t, std::uint8_t changed, std::uint8_t after,
                                    bool eighthBit) const {
    const std::uint64_t r = resolution_;
    // 0 or 1, and masks of all zeros or all ones, so that the compiler
    // makes no branch of them.
    const std::uint64_t sdinMoved = (changed >> 1) & 1u;  // SDIN is bit 1
    const std::uint64_t movedMask = 0 - sdinMoved;
    const std::uint64_t sdinSinceRise = std::uint64_t{m.sdinSinceRise} | sdinMoved;
    const std::uint64_t sdinFs = (t & movedMask) | (m.sdin.fs & ~movedMask);
    const std::uint64_t holdClose = sdinMoved & (std::uint64_t{m.sdinSinceRise} ^ 1u) &
                                    static_cast<std::uint64_t>(t - m.rise.fs < timing::kSdinHold + r);
    if (holdClose != 0) [[unlikely]]
        return false;
    if ((changed & pin::SCLK) == 0) {
        m.sdin.fs = sdinFs;
        m.sdin.valid = true;  // only SDIN moved
        m.sdinSinceRise = true;
        return true;
    }
    if ((after & pin::SCLK) == 0) {
        if (t - m.rise.fs < timing::kClockHigh + r) [[unlikely]]
            return false;
        m.sdin.fs = sdinFs;
        m.sdin.valid = m.sdin.valid | (sdinMoved != 0);
        m.sdinSinceRise = sdinSinceRise != 0;
        m.fall.fs = t;
        return true;
    }
    if ((t - m.rise.fs < timing::kClockCycle + r) | (t - m.fall.fs < timing::kClockLow + r) |
        ((sdinSinceRise & static_cast<std::uint64_t>(t - sdinFs < timing::kSdinSetup + r)) != 0)) [[unlikely]]
        return false;
    if (eighthBit) [[unlikely]] {
        if (m.dcSinceEighth & dc_.valid & (t - dc_.fs < timing::kDcSetup + r)) return false;
        m.eighth.set(t);
        m.dcSinceEighth = false;
    }
    m.sdin.fs = sdinFs;
    m.sdin.valid = m.sdin.valid | (sdinMoved != 0);
    m.sdinSinceRise = false;
    m.rise.fs = t;
    return true;
}

}  // namespace vitrolux
