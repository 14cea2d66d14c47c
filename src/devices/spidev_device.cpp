/*
 * Drives a spidev bus together with three GPIO lines for D/C, RES and VDD. open requests the lines
 * and then opens the bus, and close undoes both. send replays the queued bus steps, setting lines
 * between transfers. levels_ caches what the lines were last set to, so setLines writes only on a
 * change.
 */
#include "devices/spidev_device.h"

#include <algorithm>

#include "devices/device_hints.h"
#include "devices/mpsse.h"

namespace vitrolux {

SpidevDevice::SpidevDevice(std::unique_ptr<SpiApi> spi, std::string path,
                           std::unique_ptr<GpioApi> gpio, std::string chip,
                           std::vector<unsigned> offsets)
    : spi_(std::move(spi)), path_(std::move(path)), gpio_(std::move(gpio)),
      chip_(std::move(chip)), offsets_(std::move(offsets)) {}

SpidevDevice::~SpidevDevice() { close(); }

bool SpidevDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    // A wrong count skips the request; the detail is filled in after the test so that the failure
    // text says why.
    if (offsets_.size() != 3 || !gpio_->request(chip_, offsets_, failure)) {
        if (offsets_.size() != 3) failure.detail = "needs three line offsets";
        reason = openFailureText("gpio " + chip_, DeviceFamily::Gpio, failure);
        return false;
    }
    if (!spi_->open(path_, mpsse::kMaxSclkHz, failure)) {
        // Lines already held are released, so a failed open holds nothing.
        gpio_->release();
        reason = openFailureText(path_, DeviceFamily::Spi, failure);
        return false;
    }
    std::fill(std::begin(levels_), std::end(levels_), 0);
    bus_.clear();
    open_ = true;
    latch_.reset();
    return true;
}

// The cache is updated only after a successful write, so a failed set is tried again by the next
// call.
bool SpidevDevice::setLines(int dc, int res, int vdd, DeviceFailure& failure) {
    if (levels_[0] == dc && levels_[1] == res && levels_[2] == vdd) return true;
    const int next[3] = {dc, res, vdd};
    if (!gpio_->set(next, 3, failure)) return false;
    std::copy(std::begin(next), std::end(next), levels_);
    return true;
}

bool SpidevDevice::send(DeviceFailure& failure) {
    const std::uint8_t* bytes = bus_.bytes().data();
    for (const BusStep& step : bus_.steps()) {
        if (step.kind == BusStep::Kind::Lines) {
            const int vdd = (step.levels & pin::VDD) != 0;
            // Unsupplied, D/C goes low with the supply.
            if (!setLines(vdd ? levels_[0] : 0, (step.levels & pin::RES) != 0, vdd, failure))
                return false;
            continue;
        }
        if (!setLines(step.levels != 0, levels_[1], levels_[2], failure)) return false;
        // Long runs go out in pieces: 10000 bytes become transfers of 4096, 4096 and 1808.
        for (std::uint32_t done = 0; done < step.count;) {
            const auto n = static_cast<std::uint32_t>(
                std::min<std::size_t>(step.count - done, kSpidevMaxTransfer));
            if (!spi_->transfer(bytes + step.first + done, n, failure)) return false;
            done += n;
        }
    }
    return true;
}

void SpidevDevice::close() {
    if (!open_) return;
    bus_.clear();
    DeviceFailure ignored;
    const int low[3] = {};
    // Errors are ignored here because close cannot report them; the lines are set before the bus
    // is closed and they are released.
    if (latch_.answers()) gpio_->set(low, 3, ignored);
    spi_->close();
    gpio_->release();
    open_ = false;
}

}  // namespace vitrolux
