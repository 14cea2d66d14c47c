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
    if (offsets_.size() != 3 || !gpio_->request(chip_, offsets_, failure)) {
        if (offsets_.size() != 3) failure.detail = "needs three line offsets";
        reason = openFailureText("gpio " + chip_, DeviceFamily::Gpio, failure);
        return false;
    }
    if (!spi_->open(path_, mpsse::kMaxSclkHz, failure)) {
        gpio_->release();
        reason = openFailureText(path_, DeviceFamily::Spi, failure);
        return false;
    }
    std::fill(std::begin(levels_), std::end(levels_), 0);
    bus_.clear();
    open_ = true;
    failed_ = false;
    return true;
}

bool SpidevDevice::setLines(int dc, int res, int vdd) {
    if (levels_[0] == dc && levels_[1] == res && levels_[2] == vdd) return true;
    const int next[3] = {dc, res, vdd};
    if (!gpio_->set(next, 3, failure_)) return false;
    std::copy(std::begin(next), std::end(next), levels_);
    return true;
}

bool SpidevDevice::flush(DeviceFailure& failure) {
    if (!failed_ && !bus_.empty()) {
        const std::uint8_t* bytes = bus_.bytes().data();
        bool ok = true;
        for (const BusStep& step : bus_.steps()) {
            if (step.kind == BusStep::Kind::Lines) {
                const int vdd = (step.levels & pin::VDD) != 0;
                // Unsupplied, D/C goes low with the supply.
                ok = setLines(vdd ? levels_[0] : 0, (step.levels & pin::RES) != 0, vdd);
            } else {
                ok = setLines(step.levels != 0, levels_[1], levels_[2]);
                for (std::uint32_t done = 0; ok && done < step.count;) {
                    const auto n = static_cast<std::uint32_t>(
                        std::min<std::size_t>(step.count - done, kSpidevMaxTransfer));
                    ok = spi_->transfer(bytes + step.first + done, n, failure_);
                    done += n;
                }
            }
            if (!ok) break;
        }
        bus_.clear();
        failed_ = !ok;
    }
    if (!failed_) return true;
    failure = failure_;
    return false;
}

void SpidevDevice::close() {
    if (!open_) return;
    bus_.clear();
    DeviceFailure ignored;
    const int low[3] = {};
    if (!failed_ || failure_.kind != FailureKind::Unplugged) gpio_->set(low, 3, ignored);
    spi_->close();
    gpio_->release();
    open_ = false;
}

}  // namespace vitrolux
