/*
 * Derives the SPI unit's rate and mode from SPCR and SPSR, and lays one byte out as SCK and MOSI
 * levels at cycle offsets counted from the byte's first cycle.
 */
#include "avr/spi_transfer.h"

namespace vitrolux {

SpiSetup spiSetup(std::uint8_t spcrValue, std::uint8_t spsrValue) {
    // fosc/4, /16, /64, /128 by SPR1:0; SPI2X halves the period.
    static constexpr std::uint32_t kPeriods[] = {4, 16, 64, 128};
    SpiSetup s;
    // SPR1:0 are the two low bits, so they index the table directly: SPR1:0 = 01 gives 16 cycles,
    // and SPI2X halves that to 8.
    s.periodCycles = kPeriods[spcrValue & (spcr::SPR1 | spcr::SPR0)];
    if ((spsrValue & spsr::SPI2X) != 0) s.periodCycles /= 2;
    s.cpol = (spcrValue & spcr::CPOL) != 0;
    s.cpha = (spcrValue & spcr::CPHA) != 0;
    s.lsbFirst = (spcrValue & spcr::DORD) != 0;
    s.enabled = (spcrValue & (spcr::SPE | spcr::MSTR)) == (spcr::SPE | spcr::MSTR);
    return s;
}

std::vector<SpiEdge> spiByteEdges(const SpiSetup& setup, std::uint8_t byte) {
    std::vector<SpiEdge> edges;
    // There are at most 24 edges: three per bit with CPHA 0, two per bit with CPHA 1.
    edges.reserve(25);
    const std::uint64_t period = setup.periodCycles, half = period / 2;
    const bool idle = setup.cpol;
    for (int i = 0; i < 8; ++i) {
        const int bit = setup.lsbFirst ? i : 7 - i;
        const bool level = ((byte >> bit) & 1) != 0;
        const std::uint64_t start = static_cast<std::uint64_t>(i) * period;
        if (setup.cpha) {
            edges.push_back({start, !idle, level});        // leading edge sets the bit
            edges.push_back({start + half, idle, level});  // trailing edge samples it
        } else {
            // With CPHA 0, the trailing edge of one bit and the set edge of the next fall on the
            // same cycle, both at idle level; only MOSI differs between them.
            edges.push_back({start, idle, level});             // the bit set
            edges.push_back({start + half, !idle, level});     // leading edge samples it
            edges.push_back({start + period, idle, level});    // trailing edge
        }
    }
    return edges;
}

}  // namespace vitrolux
