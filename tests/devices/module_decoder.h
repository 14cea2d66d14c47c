// What a PCD8544 module makes of a pin timeline, decoded here from the
// data sheet and nothing of the program's (not its LineDecoder): the
// supply, the reset pulses, the serial bytes (SDIN taken at each rising
// SCLK edge while SCE is low, most significant bit first, D/C taken with
// the eighth bit), and the controller those bytes leave: instruction set,
// addressing, power-down, display mode and the 504 bytes of display RAM.
// High levels on an input while the supply is off are counted, as the data
// sheet allows none (VDD + 0.5 V at most), and the timeline's timing is
// judged against the data sheet's limits (pin_timing.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devices/emu/board.h"
#include "pin_timing.h"

namespace vitrolux::emu {

struct DecodedByte {
    std::uint64_t ns;
    bool dc;
    std::uint8_t value;
};

struct ResetPulse {
    std::uint64_t start, end;
};

struct ModuleView {
    std::vector<std::uint64_t> supplyOn, supplyOff;
    std::vector<ResetPulse> resets;  // RES low while supplied, up to its rise
    std::vector<DecodedByte> bytes;
    int cutBytes = 0;                 // SCE rose (or reset came) inside a byte
    int inputsHighUnsupplied = 0;     // changes that left an input high with VDD low
    std::uint8_t finalLines = 0;
    PinTiming timing;

    // The controller, as the bytes leave it.
    bool powerDown = true;
    int displayMode = 0;  // D,E bits: 0 blank, 2 normal (0x0C), ...
    std::array<std::uint8_t, 504> ram{};  // bank-major: ram[y * 84 + x]
    std::vector<std::uint8_t> commands() const;
    std::vector<std::uint8_t> data() const;
};

// `railVdd`: VDD is tied to the 3.3 V rail, whatever the VDD line does.
ModuleView decodeModule(const std::vector<Sample>& samples, bool railVdd = false);

}  // namespace vitrolux::emu
