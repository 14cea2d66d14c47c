// The SPI unit's byte against the megaAVR data sheets' SPI chapter: the
// clock rate table, and a receiver that samples MOSI on the edge the mode
// names gets the byte back in the order DORD gives.
#include <gtest/gtest.h>

#include "avr/spi_transfer.h"

namespace vitrolux {
namespace {

TEST(SpiTransfer, ClockRateTable) {
    // SPI2X, SPR1, SPR0 -> fosc divided by: 4, 16, 64, 128; 2, 8, 32, 64.
    const std::uint32_t expected[2][4] = {{4, 16, 64, 128}, {2, 8, 32, 64}};
    for (int x2 = 0; x2 < 2; ++x2)
        for (int spr = 0; spr < 4; ++spr)
            EXPECT_EQ(spiSetup(static_cast<std::uint8_t>(spcr::SPE | spcr::MSTR | spr), static_cast<std::uint8_t>(x2))
                          .periodCycles,
                      expected[x2][spr])
                << "SPI2X " << x2 << " SPR " << spr;
    EXPECT_TRUE(spiSetup(spcr::SPE | spcr::MSTR, 0).enabled);
    EXPECT_FALSE(spiSetup(spcr::SPE, 0).enabled) << "a slave drives no clock";
    EXPECT_FALSE(spiSetup(spcr::MSTR, 0).enabled);
}

// What a receiver of that mode reads: MOSI on every sampling edge (the
// leading edge with CPHA 0, the trailing one with CPHA 1).
std::uint8_t received(const SpiSetup& s, const std::vector<SpiEdge>& edges, int& samples) {
    bool sck = s.cpol;
    std::uint8_t byte = 0;
    samples = 0;
    for (const SpiEdge& e : edges) {
        if (e.sck == sck) continue;
        const bool leading = sck == s.cpol;
        sck = e.sck;
        if (leading != !s.cpha) continue;
        const int bit = s.lsbFirst ? samples : 7 - samples;
        if (e.mosi) byte = static_cast<std::uint8_t>(byte | (1 << bit));
        ++samples;
    }
    return byte;
}

TEST(SpiTransfer, EveryModeAndBitOrderDeliversTheByte) {
    for (int mode = 0; mode < 4; ++mode) {
        for (bool lsb : {false, true}) {
            const auto spcrValue = static_cast<std::uint8_t>(spcr::SPE | spcr::MSTR | (mode << 2) |
                                                             (lsb ? spcr::DORD : 0) | spcr::SPR0);
            const SpiSetup s = spiSetup(spcrValue, 0);
            for (const int value : {0x00, 0xA5, 0x3C, 0xFF, 0x01}) {
                const auto byte = static_cast<std::uint8_t>(value);
                const std::vector<SpiEdge> edges = spiByteEdges(s, byte);
                int samples = 0;
                EXPECT_EQ(received(s, edges, samples), byte) << "mode " << mode << " lsb " << lsb;
                EXPECT_EQ(samples, 8);
                EXPECT_EQ(edges.back().sck, s.cpol) << "the clock ends at rest";
                EXPECT_LE(edges.back().cycle, spiByteCycles(s));
                EXPECT_EQ(spiByteCycles(s), 8u * 16u);
            }
        }
    }
}

TEST(SpiTransfer, ModeZeroEdgeTimes) {
    // fosc/4: the bit is out at 0, the clock rises at 2 and falls at 4
    // cycles; the eighth rise at 30, the end at 32.
    const SpiSetup s = spiSetup(spcr::SPE | spcr::MSTR, 0);
    std::vector<std::uint64_t> rises;
    bool sck = false;
    for (const SpiEdge& e : spiByteEdges(s, 0x80)) {
        if (e.sck && !sck) rises.push_back(e.cycle);
        sck = e.sck;
    }
    EXPECT_EQ(rises, (std::vector<std::uint64_t>{2, 6, 10, 14, 18, 22, 26, 30}));
    EXPECT_EQ(spiByteCycles(s), 32u);
}

}  // namespace
}  // namespace vitrolux
