#include "devices/gpio_lines_device.h"

#include "devices/device_hints.h"

namespace vitrolux {

namespace {
constexpr std::size_t kLines = 6;  // bits 0-5 of the data register
}

GpioLinesDevice::GpioLinesDevice(std::unique_ptr<GpioApi> api, std::string chip,
                                 std::vector<unsigned> offsets)
    : api_(std::move(api)), chip_(std::move(chip)), offsets_(std::move(offsets)) {}

GpioLinesDevice::~GpioLinesDevice() { close(); }

bool GpioLinesDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    if (offsets_.size() != kLines || !api_->request(chip_, offsets_, failure)) {
        if (offsets_.size() != kLines) failure.detail = "needs six line offsets";
        reason = openFailureText("gpio " + chip_, DeviceFamily::Gpio, failure);
        return false;
    }
    open_ = true;
    failed_ = false;
    return true;
}

void GpioLinesDevice::writeData(std::uint8_t value) {
    if (!open_ || failed_) return;
    int levels[kLines];
    for (std::size_t i = 0; i < kLines; ++i) levels[i] = (value >> i) & 1;
    if (!api_->set(levels, kLines, failure_)) failed_ = true;
}

bool GpioLinesDevice::flush(DeviceFailure& failure) {
    if (!failed_) return true;
    failure = failure_;
    return false;
}

void GpioLinesDevice::close() {
    if (!open_) return;
    // Every line low before the request goes: a released line may keep
    // its level.
    const int low[kLines] = {};
    DeviceFailure ignored;
    if (!failed_ || failure_.kind != FailureKind::Unplugged) api_->set(low, kLines, ignored);
    api_->release();
    open_ = false;
}

}  // namespace vitrolux
