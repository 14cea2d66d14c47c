/*
 * Checks a sampled pin timeline against the serial and reset limits in the shared timing table.
 * judgeTiming walks the samples once, in order, and XORs each one with the one before to find
 * edges. It keeps the time of each line's last relevant edge in a Mark and measures each new edge
 * against the Mark it pairs with, through Judge, which fills a PinTiming. Losing the supply clears
 * every Mark. RES low or SCE falling clears the clock Marks and the bit count, so no interval
 * spans them.
 */
#include "pin_timing.h"

#include <cstdio>

#include "pcd8544/description/controller_timing.h"

namespace vitrolux::emu {

namespace {

// The limits in nanoseconds (the shared table is in femtoseconds).
constexpr std::uint64_t ns(std::uint64_t fs) { return fs / timing::kNs; }

// An edge time that counts only once set: a default Mark means the edge has not happened, and
// every interval from it is skipped.
struct Mark {
    std::uint64_t ns = 0;
    bool valid = false;
    void set(std::uint64_t t) { ns = t, valid = true; }
};

class Judge {
public:
    explicit Judge(PinTiming& out) : out_(out) {}

    // Relies on to >= from, as samples come in time order. Example: SCE falls at 1000 and SCLK
    // rises at 1059 with min 60; 59 < 60, so a break measured as 59 ns is added at 1059.
    void atLeast(const char* limit, std::uint64_t from, std::uint64_t to, std::uint64_t min) {
        if (to - from < min) add(limit, to, to - from);
    }
    void add(const char* limit, std::uint64_t at, std::uint64_t measured) {
        // Only the first kFirstKept breaks are stored, but count takes every one, so count can
        // exceed breaks.size().
        if (out_.breaks.size() < PinTiming::kFirstKept) out_.breaks.push_back({limit, at, measured});
        ++out_.count;
    }

private:
    PinTiming& out_;
};

}  // namespace

std::string PinTiming::report() const {
    if (count == 0) return "every timing limit kept";
    std::string text = std::to_string(count) + " timing limits broken:";
    for (const TimingBreak& b : breaks) {
        char one[160];
        std::snprintf(one, sizeof one, " %s %llu ns at %llu ns;", b.limit,
                      static_cast<unsigned long long>(b.measured),
                      static_cast<unsigned long long>(b.ns));
        text += one;
    }
    return text;
}

PinTiming judgeTiming(const std::vector<Sample>& samples, bool railVdd) {
    PinTiming out;
    Judge judge(out);
    bool supplied = railVdd;
    // With railVdd the supply counts as on from the start, so supplyOn is never set and tVHRL is
    // never judged.
    std::uint8_t prev = railVdd ? line::VDD : 0;
    Mark supplyOn, resetLow, rise, fall, sdin, dc, eighth, sceLow, sceHigh;
    bool sdinSinceRise = false, dcSinceEighth = false, firstRise = false, resetSeen = railVdd;
    int bits = 0;
    for (const Sample& s : samples) {
        const std::uint64_t t = s.ns;
        const std::uint8_t now = railVdd ? static_cast<std::uint8_t>(s.lines | line::VDD) : s.lines;
        const std::uint8_t changed = prev ^ now;
        const bool vdd = (now & line::VDD) != 0;
        // tVHRL: RES must be low within 30 ms of the supply's rise.
        if (supplied && !resetSeen && supplyOn.valid &&
            t - supplyOn.ns > ns(timing::kResetAfterSupply)) {
            judge.add("tVHRL (RES after supply-on, at most 30 ms)", t, t - supplyOn.ns);
            resetSeen = true;
        }
        if (!vdd) {
            // Nothing is timed without supply.
            supplied = false;
            // A supply drop clears every Mark, so no interval is measured across it.
            supplyOn = resetLow = rise = fall = sdin = dc = eighth = sceLow = sceHigh = Mark{};
            prev = now;
            continue;
        }
        if (!supplied) {
            supplied = true;
            supplyOn.set(t);
            resetSeen = false;
            // A RES already low at supply-on starts the reset pulse there.
            if ((now & line::RES) == 0) resetLow.set(t);
        }
        const bool resHigh = (now & line::RES) != 0;
        if ((changed & line::RES) != 0) {
            if (!resHigh) {
                resetLow.set(t);
            } else if (resetLow.valid) {
                judge.atLeast("tWL(RES) (reset pulse)", resetLow.ns, t, ns(timing::kResetPulse));
            }
        }
        // While RES is low the bit count and the clock Marks restart, so the first clock after
        // reset measures no period or low time from before it.
        if (!resHigh) {
            resetSeen = true;
            bits = 0;
            rise = fall = eighth = Mark{};
        }
        // Enabled means powered, RES high and SCE low; listening also covers a hold edge in the
        // same sample as SCE's rise, because the sample before was enabled.
        const bool wasEnabled = (prev & (line::VDD | line::RES | line::SCE)) == (line::VDD | line::RES);
        const bool enabled = resHigh && (now & line::SCE) == 0;
        const bool listening = wasEnabled || enabled;
        // SCE falling comes before a clock edge of the same instant.
        if ((changed & line::SCE) != 0 && (now & line::SCE) == 0) {
            if (sceHigh.valid) judge.atLeast("tWH2 (SCE high)", sceHigh.ns, t, ns(timing::kSceHigh));
            sceLow.set(t);
            firstRise = true;
            rise = fall = eighth = Mark{};
            bits = 0;
        }
        if ((changed & line::SDIN) != 0) {
            // Only the first SDIN change after a rising edge measures hold; the flag then arms the
            // set-up check at the next rise.
            if (listening && rise.valid && !sdinSinceRise)
                judge.atLeast("tH4 (SDIN hold)", rise.ns, t, ns(timing::kSdinHold));
            sdinSinceRise = true;
            sdin.set(t);
        }
        if ((changed & line::DC) != 0) {
            if (listening && eighth.valid && !dcSinceEighth)
                judge.atLeast("tH3 (D/C hold)", eighth.ns, t, ns(timing::kDcHold));
            dcSinceEighth = true;
            dc.set(t);
        }
        if ((changed & line::SCLK) != 0 && enabled) {
            if ((now & line::SCLK) != 0) {
                if (firstRise && sceLow.valid)
                    judge.atLeast("tSU2 (SCE set-up)", sceLow.ns, t, ns(timing::kSceSetup));
                firstRise = false;
                if (rise.valid) judge.atLeast("Tcy (SCLK period)", rise.ns, t, ns(timing::kClockCycle));
                if (fall.valid) judge.atLeast("tWL1 (SCLK low)", fall.ns, t, ns(timing::kClockLow));
                if (sdin.valid && sdinSinceRise)
                    judge.atLeast("tSU4 (SDIN set-up)", sdin.ns, t, ns(timing::kSdinSetup));
                // Every eighth rising edge since reset or SCE falling ends a byte: D/C set-up is
                // measured up to it and D/C hold from it.
                if (++bits == 8) {
                    if (dc.valid && dcSinceEighth)
                        judge.atLeast("tSU3 (D/C set-up)", dc.ns, t, ns(timing::kDcSetup));
                    eighth.set(t);
                    dcSinceEighth = false;
                    bits = 0;
                }
                rise.set(t);
                sdinSinceRise = false;
            } else {
                if (rise.valid) judge.atLeast("tWH1 (SCLK high)", rise.ns, t, ns(timing::kClockHigh));
                fall.set(t);
            }
        }
        // SCE rising comes after a clock edge of the same instant. Its hold
        // runs from the last rising edge, the one that takes the last bit
        // (the data sheet's serial timing figure).
        if ((changed & line::SCE) != 0 && (now & line::SCE) != 0) {
            // Needs the chip to have been enabled in the previous sample, so SCE rising while RES
            // is low measures nothing.
            if (rise.valid && wasEnabled)
                judge.atLeast("tH2 (SCE hold)", rise.ns, t, ns(timing::kSceHold));
            sceHigh.set(t);
            bits = 0;
        }
        prev = now;
    }
    return out;
}

}  // namespace vitrolux::emu
