// The module's six lines as an AVR's pins drive them, told to a line sink
// at the firmware's exact cycles: port writes as they happen, the SPI
// unit's bytes as the clock and data edges the unit makes (it owns SCK and
// MOSI while enabled as master).
//
// A pin that is still an input drives nothing: its line is not low but
// reads inactive, RES and SCE high (no reset, chip not enabled), the others
// low. VDD without a pin is on from the start.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "avr/avr_pin.h"
#include "avr/spi_transfer.h"
#include "replay/capture_lines.h"

namespace vitrolux {

// Which pin each module line hangs on, by the line's mask in pin::.
struct AvrWiring {
    std::optional<AvrPin> sclk, sdin, dc, sce, res, vdd;
};

class AvrLines {
public:
    AvrLines(const AvrWiring& wiring, std::optional<SpiPins> spiPins, std::uint32_t cpuHz, LineSink& out);

    // A port's PORT or DDR register took a value at `cycle`.
    void portChanged(std::uint64_t cycle, char port, std::uint8_t portValue, std::uint8_t ddrValue);
    // SPCR or SPSR took a value: the unit's clock rate, mode, and whether it
    // drives its pins.
    void spiChanged(std::uint64_t cycle, const SpiSetup& setup);
    // SPDR written while the unit is master: the byte's edges are queued.
    // False, nothing queued, when a byte is still in transit (the unit
    // ignores the write and sets WCOL).
    bool spiSend(std::uint64_t cycle, std::uint8_t byte);
    // The cycle at which the byte in transit (or the last) ends.
    std::uint64_t spiBusyUntil() const { return spiBusyUntil_; }
    // Hands on every change up to `cycle` (the queued SPI edges included).
    void advance(std::uint64_t cycle);
    // The end of the run: everything up to `cycle` handed on.
    void finish(std::uint64_t cycle);

    std::uint64_t toFs(std::uint64_t cycle) const {
        return static_cast<std::uint64_t>(static_cast<unsigned __int128>(cycle) * 1'000'000'000'000'000u / hz_);
    }
    // The lines the firmware drives now (masks in pin::).
    std::uint8_t driven() const { return driven_; }
    std::uint8_t levels() const { return pending_; }

private:
    struct PortState {
        std::uint8_t port = 0, ddr = 0;
    };
    bool pinLevel(AvrPin pin, bool& driven) const;
    void update(std::uint64_t cycle);

    std::array<std::pair<std::uint8_t, std::optional<AvrPin>>, 6> lines_;
    std::optional<SpiPins> spiPins_;
    std::uint32_t hz_;
    LineSink& out_;
    std::array<PortState, 12> ports_{};  // A..L
    SpiSetup spi_;
    bool sck_ = false, mosi_ = false;  // the unit's pins while it is master
    std::deque<std::pair<std::uint64_t, SpiEdge>> queued_;
    std::uint64_t spiBusyUntil_ = 0;
    // Changes within one cycle merge: the levels a cycle ends with are
    // handed on once that cycle is over.
    std::uint64_t pendingCycle_ = 0;
    std::uint8_t pending_ = 0;
    std::uint8_t passed_ = 0;
    bool anyPassed_ = false;
    std::uint8_t driven_ = 0;
};

}  // namespace vitrolux
