// The module's six input lines as the emulated chips drive them, with the
// time of each change: what a logic analyser on the module's pins would
// record. The emulated chips put their pins here through the wiring the
// test gives; the host's clock is the tick source the program waits on.
#pragma once

#include <cstdint>
#include <vector>

#include "lcdlink/tick_source.h"

namespace vitrolux::emu {

// The module's pins, in this file's own order (not the program's pin map).
namespace line {
constexpr std::uint8_t SCLK = 0x01, SDIN = 0x02, RES = 0x04, SCE = 0x08, DC = 0x10, VDD = 0x20;
}

struct Sample {
    std::uint64_t ns;
    std::uint8_t lines;
};

class Board {
public:
    std::uint64_t now() const { return now_; }
    void advance(std::uint64_t ns) { now_ += ns; }
    // Lines in `mask` to `levels` at `ns` (never before the last change).
    void drive(std::uint8_t mask, std::uint8_t levels, std::uint64_t ns);
    std::uint8_t lines() const { return lines_; }
    const std::vector<Sample>& samples() const { return samples_; }
    // VDD on the 3.3 V rail: always high.
    void tieVddHigh() { drive(line::VDD, line::VDD, now_); }

private:
    std::uint64_t now_ = 1'000'000'000;
    std::uint8_t lines_ = 0;
    std::vector<Sample> samples_;
};

// The one board of a test; reset() before each.
Board& board();
void resetBoard();

// Each reading a millisecond after the one before: a Wait_Ms of n ms lets
// n ms pass on the board.
class BoardTicks : public TickSource {
public:
    std::uint32_t tickMs() override {
        board().advance(1'000'000);
        return static_cast<std::uint32_t>(board().now() / 1'000'000);
    }
};

}  // namespace vitrolux::emu
