#include "replay/line_timing.h"

#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

bool enabled(std::uint8_t lines) {
    return (lines & (pin::VDD | pin::RES | pin::SCE)) == (pin::VDD | pin::RES);
}

}  // namespace

void LineTiming::judgeClose(FindingKind kind, std::uint64_t d, std::uint64_t limit, std::uint64_t at) {
    const std::uint64_t r = resolution_;
    // Every limit is a minimum ("at least"): a value on it keeps it. Exact
    // time stamps (r = 0) decide alone; sampled ones only where the whole
    // range d - r .. d + r falls on one side.
    if (r == 0 ? d < limit : d + r <= limit)
        findings_.add(kind, at, "measured " + formatDuration(d));
    else if (d < limit + r)
        findings_.undecided(kind);
}

// Every timing rule that one line change can touch, in the order the
// changes happen on the wire. Kept as one function: it runs for each line
// change of a capture (tens of millions a second), and its SDIN checks are
// written branch-free against the data, which a chain of calls would hide.
void LineTiming::check(std::uint64_t t, std::uint8_t before, std::uint8_t after, int pendingBits) {
    if ((after & pin::VDD) == 0) {
        // Nothing to time without supply.
        rise_ = fall_ = sdin_ = dc_ = eighth_ = sceLow_ = sceHigh_ = resLow_ = Mark{};
        sdinSinceRise_ = dcSinceEighth_ = firstRise_ = false;
        return;
    }
    const std::uint8_t changed = before ^ after;
    const bool listening = enabled(before) || enabled(after);

    if ((changed & pin::VDD) != 0) {
        // A RES low when the supply comes on resets from that moment, and
        // its pulse is judged from there like any other.
        if ((after & pin::RES) == 0 && !supplyUnknown_) resLow_.set(t);
        supplyUnknown_ = false;
    } else if ((changed & pin::RES) != 0) {
        if ((after & pin::RES) == 0)
            resLow_.set(t);
        else if (resLow_.valid)
            judge(FindingKind::ResetPulse, t - resLow_.fs, timing::kResetPulse, t);
    }
    if ((changed & pin::SCE) != 0) {
        if ((after & pin::SCE) == 0) {
            if (sceHigh_.valid) judge(FindingKind::SceHigh, t - sceHigh_.fs, timing::kSceHigh, t);
            sceLow_.set(t);
            firstRise_ = true;
            rise_ = fall_ = eighth_ = Mark{};
        } else {
            // tH2 runs from the rising edge that takes the last bit; a
            // falling edge after it may come as close to SCE as it likes.
            if (rise_.valid) judge(FindingKind::SceHold, t - rise_.fs, timing::kSceHold, t);
            sceHigh_.set(t);
        }
    }
    // Changes count for set-up also while SCE is high; hold only matters
    // while the interface listens.
    // SDIN moves with the data, so its checks are written without
    // data-dependent branches: & in place of &&, selects in place of ifs.
    const bool sdinMoved = (changed & pin::SDIN) != 0;
    if (sdinMoved & listening & rise_.valid & !sdinSinceRise_ & (t - rise_.fs < timing::kSdinHold + resolution_))
        [[unlikely]] judgeClose(FindingKind::SdinHold, t - rise_.fs, timing::kSdinHold, t);
    sdinSinceRise_ = sdinSinceRise_ | sdinMoved;
    sdin_.fs = sdinMoved ? t : sdin_.fs;
    sdin_.valid = sdin_.valid | sdinMoved;
    if ((changed & pin::DC) != 0) {
        if (listening && eighth_.valid && !dcSinceEighth_) judge(FindingKind::DcHold, t - eighth_.fs, timing::kDcHold, t);
        dcSinceEighth_ = true;
        dc_.set(t);
    }
    if ((changed & pin::SCLK) == 0 || !enabled(after)) return;
    if ((after & pin::SCLK) != 0) {
        if (firstRise_ && sceLow_.valid) judge(FindingKind::SceSetup, t - sceLow_.fs, timing::kSceSetup, t);
        firstRise_ = false;
        if (rise_.valid) judge(FindingKind::ClockFast, t - rise_.fs, timing::kClockCycle, t);
        if (fall_.valid) judge(FindingKind::ClockLow, t - fall_.fs, timing::kClockLow, t);
        if (sdinSinceRise_ & sdin_.valid & (t - sdin_.fs < timing::kSdinSetup + resolution_)) [[unlikely]]
            judgeClose(FindingKind::SdinSetup, t - sdin_.fs, timing::kSdinSetup, t);
        if (pendingBits == 7) {
            if (dcSinceEighth_ && dc_.valid) judge(FindingKind::DcSetup, t - dc_.fs, timing::kDcSetup, t);
            eighth_.set(t);
            dcSinceEighth_ = false;
        }
        rise_.set(t);
        sdinSinceRise_ = false;
    } else {
        if (rise_.valid) judge(FindingKind::ClockHigh, t - rise_.fs, timing::kClockHigh, t);
        fall_.set(t);
    }
}

}  // namespace vitrolux
