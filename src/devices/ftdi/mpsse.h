// The MPSSE commands and the pin use of the FTDI SPI device, as FTDI's
// AN108 describes the engine.
#pragma once

#include <cstdint>

#include "pcd8544/description/controller_timing.h"

namespace vitrolux::mpsse {

// Commands.
constexpr std::uint8_t BytesOutFallingMsb = 0x11;  // length-1 (LE16), then the bytes
constexpr std::uint8_t SetLowPins = 0x80;          // value, direction (1 = out)
constexpr std::uint8_t LoopbackOff = 0x85;
constexpr std::uint8_t SetDivisor = 0x86;          // divisor (LE16)
constexpr std::uint8_t DivideBy5Off = 0x8A;        // 60 MHz master clock
constexpr std::uint8_t ThreePhaseOff = 0x8D;
constexpr std::uint8_t AdaptiveOff = 0x97;

// ADBUS pins.
constexpr std::uint8_t SCLK = 0x01;  // ADBUS0, TCK/SK
constexpr std::uint8_t SDIN = 0x02;  // ADBUS1, TDI/DO
                                     // ADBUS2, TDO/DI: an input, unused
constexpr std::uint8_t SCE = 0x08;   // ADBUS3, TMS/CS
constexpr std::uint8_t DC = 0x10;    // ADBUS4
constexpr std::uint8_t RES = 0x20;   // ADBUS5
constexpr std::uint8_t VDD = 0x40;   // ADBUS6
constexpr std::uint8_t kOutputs = SCLK | SDIN | SCE | DC | RES | VDD;

// Clock of the engine: 60 MHz on the H chips with divide-by-5 off, 12 MHz
// on the FT2232C/D (and on an H chip with divide-by-5 on, its power-on
// state). SCLK = base / (2 (1 + divisor)).
constexpr std::uint32_t kHBaseHz = 60000000;
constexpr std::uint32_t kCBaseHz = 12000000;
constexpr std::uint32_t kMaxSclkHz = timing::kMaxClockHz;  // the controller's fSCLK max
constexpr std::uint16_t divisorFor(std::uint32_t baseHz, std::uint32_t maxHz) {
    std::uint32_t d = 0;
    while (baseHz / (2 * (d + 1)) > maxHz) ++d;
    return static_cast<std::uint16_t>(d);
}
constexpr std::uint32_t sclkHz(std::uint32_t baseHz, std::uint16_t divisor) {
    return baseHz / (2 * (divisor + 1u));
}
// The fastest SCLK at or below the controller's 4 MHz: 3.75 MHz on an H
// chip, 3 MHz on an FT2232C/D.
constexpr std::uint16_t kDivisor = divisorFor(kHBaseHz, kMaxSclkHz);
constexpr std::uint32_t kSclkHz = sclkHz(kHBaseHz, kDivisor);
static_assert(kDivisor == 7 && kSclkHz == 3750000);
static_assert(divisorFor(kCBaseHz, kMaxSclkHz) == 1 &&
              sclkHz(kCBaseHz, divisorFor(kCBaseHz, kMaxSclkHz)) == 3000000);

// One 0x11 command carries at most this many bytes.
constexpr std::uint32_t kMaxRun = 65536;

// AN_108's bad-command echo: an opcode the engine does not know comes back
// as 0xFA and the opcode. 0xAA is such an opcode on every chip.
constexpr std::uint8_t BadCommand = 0xFA;
constexpr std::uint8_t SyncProbe = 0xAA;

}  // namespace vitrolux::mpsse
