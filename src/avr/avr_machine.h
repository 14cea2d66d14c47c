// A compiled AVR firmware run cycle by cycle on libsimavr, its pins wired
// to the module's lines: every port write at its cycle, the SPI unit's
// bytes as the edges the unit makes at the clock the firmware set.
//
// Only time is simulated: a sleeping chip jumps to its next timer, and no
// run waits for real time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "avr/avr_lines.h"

namespace vitrolux {

struct AvrRunSettings {
    std::string firmware;      // .elf or Intel .hex
    std::string mcu;           // "atmega328p"; empty: the ELF's .mmcu section says
    std::uint32_t clockHz = 0;  // 0: the ELF's .mmcu section says
    AvrWiring wiring;
    std::uint64_t forFs = 0;   // how long to run
};

enum class AvrStop {
    TimeReached,  // ran for the time asked
    Stopped,      // slept, or looped on itself, with interrupts off: it can never go on
    Crashed,      // an instruction the chip cannot run, or a jump out of the flash
    Interrupted,  // the caller asked to stop (a signal)
};

struct AvrRunResult {
    AvrStop stop = AvrStop::TimeReached;
    std::string mcu;
    std::uint32_t clockHz = 0;
    std::uint64_t endFs = 0;
    std::uint64_t spiBytes = 0;
    std::uint64_t spiCollisions = 0;  // SPDR written with a byte still in transit
    std::uint64_t firstCollisionFs = 0;
};

class AvrMachine {
public:
    // Loads the firmware and runs it; false with `error` (one line), before
    // anything ran, when the file, the chip or the wiring cannot be used.
    // `started` is called once it is loaded, `stopAsked` now and then while
    // it runs.
    struct Calls {
        std::function<void()> started;
        std::function<bool()> stopAsked;
    };
    static bool run(const AvrRunSettings& settings, LineSink& out, const Calls& calls, AvrRunResult& result,
                    std::string& error);
};

}  // namespace vitrolux
