/*
 * Turns simulated AVR register writes into levels on the module's six lines and hands them to the
 * line sink with femtosecond times. Port writes arrive through portChanged and SPI setup through
 * spiChanged, and each SPI byte becomes clock and data edges queued by cycle; every entry point
 * first calls advance, so queued edges due earlier go out before the new change. update works out
 * all six levels but holds them until a later cycle starts, then passes them only if they differ
 * from the last ones passed.
 */
#include "avr/avr_lines.h"

#include "lcdlink/pin_map.h"

namespace vitrolux {

AvrLines::AvrLines(const AvrWiring& wiring, std::optional<SpiPins> spiPins, std::uint32_t cpuHz, LineSink& out)
    : lines_{{{pin::SCLK, wiring.sclk},
              {pin::SDIN, wiring.sdin},
              {pin::RES, wiring.res},
              {pin::SCE, wiring.sce},
              {pin::DC, wiring.dc},
              {pin::VDD, wiring.vdd}}},
      spiPins_(spiPins),
      hz_(cpuHz == 0 ? 1 : cpuHz),
      out_(out) {
    // Records the levels at cycle 0; they go out once a later cycle is seen.
    update(0);
}

bool AvrLines::pinLevel(AvrPin p, bool& driven) const {
    // ports_ holds ports A to L by their letter's offset from 'A'.
    const PortState& s = ports_[static_cast<std::size_t>(p.port - 'A')];
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << p.bit);
    driven = (s.ddr & mask) != 0;
    // While the SPI unit is enabled and the chip has hardware SPI pins, SCK and MOSI show the
    // unit's levels, not the PORT bits.
    if (spi_.enabled && spiPins_) {
        if (p == spiPins_->sck) return sck_;
        if (p == spiPins_->mosi) return mosi_;
    }
    return (s.port & mask) != 0;
}

void AvrLines::update(std::uint64_t cycle) {
    std::uint8_t levels = 0, driven = 0;
    for (const auto& [mask, where] : lines_) {
        bool isDriven = false;
        bool high = false;
        if (!where) {
            // Only VDD may go unnamed: the module is supplied from the start.
            isDriven = true;
            high = true;
        } else {
            high = pinLevel(*where, isDriven);
        }
        if (!isDriven) high = (mask & (pin::RES | pin::SCE)) != 0;
        if (high) levels |= mask;
        if (isDriven) driven |= mask;
    }
    driven_ = driven;
    // Example: two changes at cycle 10, then one at 12: the second at 10 overwrites pending_, and
    // the call at 12 hands on the cycle-10 levels at toFs(10) before cycle 12 becomes pending.
    if (cycle != pendingCycle_) {
        // The first hand-off always goes out; after that, only levels that differ.
        if (!anyPassed_ || pending_ != passed_) {
            out_.linesAt(toFs(pendingCycle_), pending_);
            passed_ = pending_;
            anyPassed_ = true;
        }
        pendingCycle_ = cycle;
    }
    pending_ = levels;
}

void AvrLines::advance(std::uint64_t cycle) {
    // Each edge is replayed at its own cycle, so the levels before it are handed on at their own
    // time.
    while (!queued_.empty() && queued_.front().first <= cycle) {
        const auto [at, edge] = queued_.front();
        queued_.pop_front();
        sck_ = edge.sck;
        mosi_ = edge.mosi;
        update(at);
    }
}

void AvrLines::portChanged(std::uint64_t cycle, char port, std::uint8_t portValue, std::uint8_t ddrValue) {
    if (port < 'A' || port > 'L') return;
    advance(cycle);
    ports_[static_cast<std::size_t>(port - 'A')] = {portValue, ddrValue};
    update(cycle);
}

void AvrLines::spiChanged(std::uint64_t cycle, const SpiSetup& setup) {
    advance(cycle);
    // Between bytes the clock rests at the idle level CPOL gives.
    if (cycle >= spiBusyUntil_) sck_ = setup.cpol;
    spi_ = setup;
    update(cycle);
}

bool AvrLines::spiSend(std::uint64_t cycle, std::uint8_t byte) {
    advance(cycle);
    // A byte still in transit: nothing queued, and the caller counts a collision.
    if (cycle < spiBusyUntil_) return false;
    for (const SpiEdge& e : spiByteEdges(spi_, byte)) queued_.emplace_back(cycle + e.cycle, e);
    spiBusyUntil_ = cycle + spiByteCycles(spi_);
    // Plays any edge due at once.
    advance(cycle);
    return true;
}

void AvrLines::finish(std::uint64_t cycle) {
    advance(cycle);
    // cycle + 1 differs from the pending cycle, so the levels of `cycle` itself are handed on.
    update(cycle + 1);  // hands on what the last cycle ended with
}

}  // namespace vitrolux
