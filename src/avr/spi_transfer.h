// The AVR's SPI unit as master, after the megaAVR data sheets' "Serial
// Peripheral Interface" chapter: the clock rate from SPR1:0 and SPI2X, the
// clock's idle level and sampling edge from CPOL and CPHA, the bit order
// from DORD, and the edges of SCK and MOSI that one byte makes.
#pragma once

#include <cstdint>
#include <vector>

namespace vitrolux {

namespace spcr {
constexpr std::uint8_t SPE = 0x40, DORD = 0x20, MSTR = 0x10, CPOL = 0x08, CPHA = 0x04, SPR1 = 0x02,
                       SPR0 = 0x01;
}
namespace spsr {
constexpr std::uint8_t SPIF = 0x80, WCOL = 0x40, SPI2X = 0x01;
}

struct SpiSetup {
    std::uint32_t periodCycles = 4;  // one SCK period in CPU cycles: 2 to 128
    bool cpol = false;               // SCK's idle level
    bool cpha = false;               // data set on the leading edge, sampled on the trailing one
    bool lsbFirst = false;
    bool enabled = false;            // SPE and MSTR: the unit drives SCK and MOSI
};

SpiSetup spiSetup(std::uint8_t spcrValue, std::uint8_t spsrValue);

// A level change of the unit's pins, `cycle` CPU cycles after the start.
struct SpiEdge {
    std::uint64_t cycle = 0;
    bool sck = false;
    bool mosi = false;
};

// The edges of one byte sent from cycle 0, each with both levels after it:
// MOSI carries a bit for one period, SCK makes its leading edge half a
// period after the bit is set (CPHA 0) or as it is set (CPHA 1), and the
// transfer ends after eight periods with SCK back at its idle level.
std::vector<SpiEdge> spiByteEdges(const SpiSetup& setup, std::uint8_t byte);

// How long one byte takes, in CPU cycles.
inline std::uint64_t spiByteCycles(const SpiSetup& setup) { return 8ull * setup.periodCycles; }

}  // namespace vitrolux
