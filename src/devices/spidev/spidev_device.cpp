/*
 * Drives the display over a spidev bus, with D/C, RES, VDD and an optional SCE as lines of a GPIO
 * chip. The constructor gives each role that has a line its index in requested_. open requests
 * those lines, opens the bus with SPI_NO_CS when SCE is a GPIO line, and resets the cached levels,
 * the notes and the latch. send replays the BusQueue's steps, setting lines between transfers and
 * keeping their levels in levels_. close takes every line low unless leaveOn_ is set and latch_
 * has not tripped.
 */
#include "devices/spidev/spidev_device.h"

#include <algorithm>

#include "devices/device_driver.h"
#include "pcd8544/description/controller_timing.h"

namespace vitrolux {

namespace {

constexpr std::uint8_t kPowerDown = 0x24;  // function set with PD

}  // namespace

SpidevDevice::SpidevDevice(std::unique_ptr<SpiApi> spi, std::string path,
                           std::unique_ptr<GpioApi> gpio, std::string chip,
                           std::vector<unsigned> offsets)
    : spi_(std::move(spi)), path_(std::move(path)), gpio_(std::move(gpio)),
      chip_(std::move(chip)), offsets_(std::move(offsets)) {
    // A role given kNoLine gets no slot: offsets {5, 6, kNoLine} give DC slot 0, RES slot 1, VDD
    // -1 and requested_ {5, 6}.
    for (std::size_t r = 0; r < offsets_.size() && r < kRoles; ++r) {
        if (offsets_[r] == kNoLine) continue;
        slot_[r] = static_cast<int>(requested_.size());
        requested_.push_back(offsets_[r]);
    }
}

SpidevDevice::~SpidevDevice() { close(); }

bool SpidevDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    // Three or four offsets are needed, with DC and RES present; VDD may be kNoLine, and SCE may
    // be left out.
    const bool counted = offsets_.size() == 3 || offsets_.size() == 4;
    if (!counted || slot_[DC] < 0 || slot_[RES] < 0 || !gpio_->request(chip_, requested_, failure)) {
        if (!counted || slot_[DC] < 0 || slot_[RES] < 0)
            failure.detail = "needs line offsets DC,RES,VDD[,SCE]";
        reason = openFailureText("gpio " + chip_, gpioAccessHint, failure);
        return false;
    }
    // The bus runs with SPI_NO_CS exactly when SCE is a GPIO line. If the bus fails to open, the
    // GPIO lines already requested are released.
    if (!spi_->open(path_, timing::kMaxClockHz, slot_[SCE] >= 0, failure)) {
        gpio_->release();
        reason = openFailureText(path_, spiAccessHint, failure);
        return false;
    }
    // The cached levels start at 0, so the first setLines that asks for any high level writes to
    // the chip.
    std::fill(std::begin(levels_), std::end(levels_), 0);
    bus_.clear();
    open_ = true;
    gpioGone_ = false;
    latch_.reset();
    notes_ = {path_ + ": SPI at " + std::to_string(spi_->speedHz()) + " Hz, SCE " +
              (slot_[SCE] >= 0 ? "on GPIO line " + std::to_string(offsets_[SCE])
                               : std::string("on the bus's chip select"))};
    if (slot_[VDD] < 0)
        notes_.push_back(path_ +
                         ": VDD on the 3.3 V rail: power-on starts at the reset, power-off "
                         "sends power-down (0x24) and drives the other lines low");
    return true;
}

bool SpidevDevice::setLines(int dc, int res, int vdd, int sce, DeviceFailure& failure) {
    // values is indexed by slot rather than role, to match the order of requested_; roles without
    // a line are skipped, yet levels_ still records their level.
    const int next[kRoles] = {dc, res, vdd, sce};
    int values[kRoles];
    bool changed = false;
    for (int r = 0; r < kRoles; ++r) {
        if (slot_[r] < 0) continue;
        values[slot_[r]] = next[r];
        changed = changed || levels_[r] != next[r];
    }
    // The GPIO write is skipped when no wired line changes, and levels_ is updated only after a
    // write succeeds; an Unplugged failure marks the chip gone, so close leaves it alone.
    if (changed && !gpio_->set(values, requested_.size(), failure)) {
        gpioGone_ = failure.kind == FailureKind::Unplugged;
        return false;
    }
    std::copy(std::begin(next), std::end(next), levels_);
    return true;
}

bool SpidevDevice::sendBytes(const std::uint8_t* bytes, std::size_t count,
                             DeviceFailure& failure) {
    for (std::size_t done = 0; done < count;) {
        // Large sends are split into messages of at most kSpidevMaxTransfer bytes: 10000 bytes go
        // out as 4096, 4096 and 1808.
        const std::size_t n = std::min(count - done, kSpidevMaxTransfer);
        if (!spi_->transfer(bytes + done, n, failure)) return false;
        done += n;
    }
    return true;
}

bool SpidevDevice::powerDown(DeviceFailure& failure) {
    if (levels_[RES] == 0) return true;  // held in reset: already blank
    const int vdd = levels_[VDD];
    // SCE goes low with D/C low (command) around the one byte, then returns to its idle level,
    // with VDD unchanged throughout.
    return setLines(0, levels_[RES], vdd, 0, failure) && sendBytes(&kPowerDown, 1, failure) &&
           setLines(0, levels_[RES], vdd, sceIdle(vdd), failure);
}

bool SpidevDevice::send(DeviceFailure& failure) {
    const std::uint8_t* bytes = bus_.bytes().data();
    for (const BusStep& step : bus_.steps()) {
        if (step.kind == BusStep::Kind::Lines) {
            const int vdd = (step.levels & pin::VDD) != 0;
            // When the link switches VDD off and VDD has no line (the 3.3 V rail), the power-down
            // command is sent first, while the controller is still supplied.
            if (!vdd && levels_[VDD] && slot_[VDD] < 0 && !powerDown(failure)) return false;
            // Unsupplied, D/C and SCE go low with the supply.
            if (!setLines(vdd ? levels_[DC] : 0, (step.levels & pin::RES) != 0, vdd, sceIdle(vdd),
                          failure))
                return false;
            continue;
        }
        // For a run of bytes, the step's levels set D/C, SCE goes low, the bytes go out, and SCE
        // then returns to idle: high while supplied.
        if (!setLines(step.levels != 0, levels_[RES], levels_[VDD], 0, failure) ||
            !sendBytes(bytes + step.first, step.count, failure) ||
            !setLines(levels_[DC], levels_[RES], levels_[VDD], sceIdle(levels_[VDD]), failure))
            return false;
    }
    return true;
}

void SpidevDevice::close() {
    if (!open_) return;
    bus_.clear();
    // Judged by what still answers: a bus that has gone leaves the GPIO
    // chip able to take its lines low, and the other way round.
    const bool leave = leaveOn_ && !latch_.tripped();
    // When the GPIO chip is gone no line is set; power-down is sent only when VDD is on the rail
    // and the latch has not tripped.
    if (!leave && !gpioGone_) {
        DeviceFailure ignored;
        if (levels_[VDD] && slot_[VDD] < 0 && !latch_.tripped()) powerDown(ignored);
        setLines(0, 0, 0, 0, ignored);
    }
    // The bus and the GPIO lines are closed on every path, whether or not the line writes above
    // succeeded.
    spi_->close();
    gpio_->release();
    open_ = false;
}

}  // namespace vitrolux
