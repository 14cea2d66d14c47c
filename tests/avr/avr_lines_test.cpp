// The module's lines from the chip's registers: inputs undriven, the SPI
// unit's edges at the clock's times, changes within a cycle merged.
#include <gtest/gtest.h>

#include <vector>

#include "avr/avr_lines.h"
#include "lcdlink/pin_map.h"

namespace vitrolux {
namespace {

struct Seen {
    std::uint64_t fs;
    std::uint8_t lines;
    bool operator==(const Seen&) const = default;
};

class LineRecorder : public LineSink {
public:
    void linesAt(std::uint64_t fs, std::uint8_t lines) override { seen.push_back({fs, lines}); }
    std::vector<Seen> seen;
};

// The hardware SPI wiring of an Uno: SCK PB5, MOSI PB3, DC PB0, SCE PB2,
// RES PB1; VDD from the start.
AvrWiring unoWiring() {
    AvrWiring w;
    w.sclk = AvrPin{'B', 5};
    w.sdin = AvrPin{'B', 3};
    w.dc = AvrPin{'B', 0};
    w.sce = AvrPin{'B', 2};
    w.res = AvrPin{'B', 1};
    return w;
}

constexpr std::uint64_t kCycleFs = 62'500'000;  // 16 MHz
constexpr std::uint32_t kHz = 16'000'000;

TEST(AvrLines, InputsAreUndrivenNotLow) {
    LineRecorder rec;
    AvrLines lines(unoWiring(), SpiPins{{'B', 5}, {'B', 3}}, kHz, rec);
    // All pins inputs: RES and SCE read high, VDD is on, the rest low.
    EXPECT_EQ(lines.levels(), pin::RES | pin::SCE | pin::VDD);
    EXPECT_EQ(lines.driven(), pin::VDD);
    // PORT bits alone (pull-ups) drive nothing.
    lines.portChanged(10, 'B', 0x3F, 0x00);
    EXPECT_EQ(lines.levels(), pin::RES | pin::SCE | pin::VDD);
    // RES and SCE made outputs at low: now they are low.
    lines.portChanged(20, 'B', 0x00, 0x06);
    EXPECT_EQ(lines.levels(), pin::VDD);
    lines.finish(30);
    EXPECT_EQ(rec.seen, (std::vector<Seen>{{0, pin::RES | pin::SCE | pin::VDD}, {20 * kCycleFs, pin::VDD}}));
}

TEST(AvrLines, ChangesWithinOneCycleMerge) {
    LineRecorder rec;
    AvrLines lines(unoWiring(), std::nullopt, kHz, rec);
    lines.portChanged(5, 'B', 0x00, 0x3F);
    lines.portChanged(5, 'B', 0x02, 0x3F);  // same cycle: only the end counts
    lines.portChanged(6, 'B', 0x02, 0x3F);  // no change
    lines.finish(9);
    ASSERT_EQ(rec.seen.size(), 2u);
    EXPECT_EQ(rec.seen[1], (Seen{5 * kCycleFs, pin::RES | pin::VDD}));
}

TEST(AvrLines, SpiByteAsClockAndDataEdges) {
    LineRecorder rec;
    AvrLines lines(unoWiring(), SpiPins{{'B', 5}, {'B', 3}}, kHz, rec);
    lines.portChanged(0, 'B', 0x06, 0x2F);  // SCK, MOSI, DC, SCE, RES outputs; RES, SCE high
    lines.spiChanged(1, spiSetup(spcr::SPE | spcr::MSTR, 0));
    lines.portChanged(2, 'B', 0x02, 0x2F);  // SCE low
    ASSERT_TRUE(lines.spiSend(100, 0xC1));
    EXPECT_EQ(lines.spiBusyUntil(), 132u);
    EXPECT_FALSE(lines.spiSend(120, 0x55)) << "a write during the transfer is ignored (WCOL)";
    lines.finish(200);
    // Sampling SDIN at each rising SCLK reads the byte, MSB first; the
    // rises are 2 + 4k cycles after the write (fosc/4).
    std::uint8_t byte = 0;
    std::vector<std::uint64_t> rises;
    std::uint8_t before = 0;
    for (const Seen& s : rec.seen) {
        if ((s.lines & pin::SCLK) && !(before & pin::SCLK)) {
            rises.push_back(s.fs / kCycleFs);
            byte = static_cast<std::uint8_t>((byte << 1) | ((s.lines & pin::SDIN) ? 1 : 0));
        }
        before = s.lines;
    }
    EXPECT_EQ(byte, 0xC1);
    EXPECT_EQ(rises, (std::vector<std::uint64_t>{102, 106, 110, 114, 118, 122, 126, 130}));
    EXPECT_EQ(rec.seen.back().lines & pin::SCLK, 0) << "the clock rests low in mode 0";
}

TEST(AvrLines, SpiIdleClockFollowsCpol) {
    LineRecorder rec;
    AvrLines lines(unoWiring(), SpiPins{{'B', 5}, {'B', 3}}, kHz, rec);
    lines.portChanged(0, 'B', 0x00, 0x2F);
    EXPECT_EQ(lines.levels() & pin::SCLK, 0);
    lines.spiChanged(3, spiSetup(spcr::SPE | spcr::MSTR | spcr::CPOL | spcr::CPHA, 0));
    EXPECT_EQ(lines.levels() & pin::SCLK, pin::SCLK) << "mode 3 rests high";
    lines.spiChanged(4, spiSetup(spcr::CPOL, 0));
    EXPECT_EQ(lines.levels() & pin::SCLK, 0) << "the port drives the pin again once SPI is off";
}

TEST(AvrLines, CyclesToFemtoseconds) {
    LineRecorder rec;
    const AvrLines at16(unoWiring(), std::nullopt, kHz, rec);
    EXPECT_EQ(at16.toFs(16'000'000), 1'000'000'000'000'000u);
    const AvrLines odd(unoWiring(), std::nullopt, 7'372'800, rec);
    EXPECT_EQ(odd.toFs(7'372'800ull * 3600), 3600'000'000'000'000'000u) << "an hour at a baud-rate crystal";
}

}  // namespace
}  // namespace vitrolux
