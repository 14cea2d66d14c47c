// The MPSSE commands and the pin use of the FTDI SPI device, as FTDI's
// AN108 describes the engine.
#pragma once

#include <cstdint>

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

// SCLK = 60 MHz / (2 (1 + divisor)): divisor 7 gives 3.75 MHz, the nearest
// rate at or below the controller's 4 MHz.
constexpr std::uint32_t kMasterClockHz = 60000000;
constexpr std::uint32_t kMaxSclkHz = 4000000;
constexpr std::uint16_t divisorFor(std::uint32_t maxHz) {
    std::uint32_t d = 0;
    while (kMasterClockHz / (2 * (d + 1)) > maxHz) ++d;
    return static_cast<std::uint16_t>(d);
}
constexpr std::uint16_t kDivisor = divisorFor(kMaxSclkHz);
constexpr std::uint32_t kSclkHz = kMasterClockHz / (2 * (kDivisor + 1));
static_assert(kDivisor == 7 && kSclkHz == 3750000);

// One 0x11 command carries at most this many bytes.
constexpr std::uint32_t kMaxRun = 65536;

}  // namespace vitrolux::mpsse
