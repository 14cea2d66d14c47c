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
// changes happen on the wire. clockOrData() is the same for the changes
// of clock and data alone once the interface listens; this one serves
// every other change and any that comes close to a limit.
void LineTiming::check(std::uint64_t t, std::uint8_t before, std::uint8_t after, int pendingBits) {
    ClockMarks& m = clock_;
    if ((after & pin::VDD) == 0) {
        // Nothing to time without supply.
        m = ClockMarks{};
        dc_ = sceLow_ = sceHigh_ = resLow_ = Mark{};
        firstRise_ = steady_ = false;
        return;
    }
    const std::uint8_t changed = before ^ after;
    const bool listening = enabled(before) || enabled(after);
    // Set again below once this change leaves every mark of clockOrData() set.
    steady_ = false;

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
            m.rise = m.fall = m.eighth = Mark{};
        } else {
            // tH2 runs from the rising edge that takes the last bit; a
            // falling edge after it may come as close to SCE as it likes.
            if (m.rise.valid) judge(FindingKind::SceHold, t - m.rise.fs, timing::kSceHold, t);
            sceHigh_.set(t);
        }
    }
    // Changes count for set-up also while SCE is high; hold only matters
    // while the interface listens.
    // SDIN moves with the data, so its checks are written without
    // data-dependent branches: & in place of &&, selects in place of ifs.
    const bool sdinMoved = (changed & pin::SDIN) != 0;
    if (sdinMoved & listening & m.rise.valid & !m.sdinSinceRise & (t - m.rise.fs < timing::kSdinHold + resolution_))
        [[unlikely]] judgeClose(FindingKind::SdinHold, t - m.rise.fs, timing::kSdinHold, t);
    m.sdinSinceRise = m.sdinSinceRise | sdinMoved;
    m.sdin.fs = sdinMoved ? t : m.sdin.fs;
    m.sdin.valid = m.sdin.valid | sdinMoved;
    if ((changed & pin::DC) != 0) {
        if (listening && m.eighth.valid && !m.dcSinceEighth)
            judge(FindingKind::DcHold, t - m.eighth.fs, timing::kDcHold, t);
        m.dcSinceEighth = true;
        dc_.set(t);
    }
    if ((changed & pin::SCLK) == 0 || !enabled(after)) {
        steady_ = enabled(after) && m.rise.valid && m.fall.valid && !firstRise_;
        return;
    }
    if ((after & pin::SCLK) != 0) {
        if (firstRise_ && sceLow_.valid) judge(FindingKind::SceSetup, t - sceLow_.fs, timing::kSceSetup, t);
        firstRise_ = false;
        if (m.rise.valid) judge(FindingKind::ClockFast, t - m.rise.fs, timing::kClockCycle, t);
        if (m.fall.valid) judge(FindingKind::ClockLow, t - m.fall.fs, timing::kClockLow, t);
        if (m.sdinSinceRise & m.sdin.valid & (t - m.sdin.fs < timing::kSdinSetup + resolution_)) [[unlikely]]
            judgeClose(FindingKind::SdinSetup, t - m.sdin.fs, timing::kSdinSetup, t);
        if (pendingBits == 7) {
            if (m.dcSinceEighth && dc_.valid) judge(FindingKind::DcSetup, t - dc_.fs, timing::kDcSetup, t);
            m.eighth.set(t);
            m.dcSinceEighth = false;
        }
        m.rise.set(t);
        m.sdinSinceRise = false;
    } else {
        if (m.rise.valid) judge(FindingKind::ClockHigh, t - m.rise.fs, timing::kClockHigh, t);
        m.fall.set(t);
    }
    steady_ = m.rise.valid && m.fall.valid && !firstRise_;
}

}  // namespace vitrolux
