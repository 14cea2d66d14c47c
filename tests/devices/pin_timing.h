// The data sheet's serial-interface and reset timing, judged on a pin
// timeline: SCLK period and high and low times, SDIN set-up and hold around
// each rising edge, SCE set-up, hold and high time, D/C set-up and hold
// around the eighth rising edge, the RES pulse and how soon it follows the
// supply. Every limit is a minimum except RES after supply-on, a maximum.
// Written from the data sheet's figures, apart from the program's own
// checks of captures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/emu/board.h"

namespace vitrolux::emu {

struct TimingBreak {
    const char* limit;       // the data sheet's name, e.g. "tSU4 (SDIN set-up)"
    std::uint64_t ns;        // where it was broken
    std::uint64_t measured;  // ns
};

struct PinTiming {
    std::vector<TimingBreak> breaks;  // the first kFirstKept, in time order
    std::uint64_t count = 0;          // all of them
    static constexpr std::size_t kFirstKept = 8;

    bool kept() const { return count == 0; }
    // "3 timing limits broken: tSU4 (SDIN set-up) 0 ns at 1000000250 ns, ..."
    std::string report() const;
};

// `railVdd`: the supply is on from the start; its rise cannot be timed.
PinTiming judgeTiming(const std::vector<Sample>& samples, bool railVdd = false);

}  // namespace vitrolux::emu
