/*
 * Drives the module's six lines from data-register values: each value is looked up in a table
 * built at construction and sent as one bulk set. put() records the value in last_ only when the
 * set succeeds, and writes stop once latch_ reports tripped. When VDD has no line, a falling VDD
 * bit is replaced by the controller's power-down command, bit-banged on the other lines, both in
 * writes and at close.
 */
#include "devices/gpio/gpio_lines_device.h"

#include "devices/device_driver.h"
#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

constexpr std::size_t kLines = 6;  // bits 0-5 of the data register
constexpr std::uint8_t kPowerDown = 0x24;  // function set with PD

}  // namespace

GpioLinesDevice::GpioLinesDevice(std::unique_ptr<GpioApi> api, std::string chip,
                                 std::vector<unsigned> offsets)
    : api_(std::move(api)), chip_(std::move(chip)), offsets_(std::move(offsets)) {
    // Column j of levels_ is the j-th requested line, and a kNoLine offset adds no column. With
    // VDD as kNoLine, value 0x05 maps to {1,0,1,0,0}: SCLK and RES high.
    for (std::size_t i = 0; i < offsets_.size() && i < kLines; ++i) {
        if (offsets_[i] == kNoLine) {
            railVdd_ = true;
            continue;
        }
        for (unsigned v = 0; v < 64; ++v) levels_[v][requested_.size()] = (v >> i) & 1;
        requested_.push_back(offsets_[i]);
    }
    count_ = requested_.size();
}

GpioLinesDevice::~GpioLinesDevice() { close(); }

bool GpioLinesDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    // A wrong offset count is caught here, so it surfaces as an open failure with its own detail.
    if (offsets_.size() != kLines || !api_->request(chip_, requested_, failure)) {
        if (offsets_.size() != kLines) failure.detail = "needs six line offsets";
        reason = openFailureText("gpio " + chip_, gpioAccessHint, failure);
        return false;
    }
    open_ = true;
    last_ = 0;
    latch_.reset();
    notes_.clear();
    if (railVdd_)
        notes_.push_back("gpio " + chip_ +
                         ": VDD on the 3.3 V rail: power-on starts at the reset, power-off "
                         "sends power-down (0x24) and drives the other lines low");
    return true;
}

bool GpioLinesDevice::put(std::uint8_t value) {
    // Values are masked to the module's lines, so they always index the 64-row table.
    if (!latch_.check(api_->set(levels_[value & pin::kModuleLines], count_, latch_.slot())))
        return false;
    last_ = value;
    return true;
}

bool GpioLinesDevice::powerDown(std::uint8_t from) {
    // Out of reset only: a controller held in reset is already blank.
    if ((from & pin::RES) == 0) return true;
    // Starts deselected with SCLK and D/C low (a command), then selects. Each bit of 0x24 is set
    // on SDIN with SCLK low, most significant first, and clocked by raising SCLK. That makes 2 +
    // 16 + 1 = 19 sets in all.
    std::uint8_t v = static_cast<std::uint8_t>((from | pin::SCE) & ~(pin::SCLK | pin::DC));
    if (!put(v)) return false;
    v = static_cast<std::uint8_t>(v & ~pin::SCE);
    if (!put(v)) return false;
    for (int bit = 7; bit >= 0; --bit) {
        v = static_cast<std::uint8_t>((v & ~pin::SDIN) | (((kPowerDown >> bit) & 1) ? pin::SDIN : 0));
        if (!put(v) || !put(static_cast<std::uint8_t>(v | pin::SCLK))) return false;
    }
    return put(static_cast<std::uint8_t>(v | pin::SCE));
}

void GpioLinesDevice::writeDataBlock(const std::uint8_t* values, std::size_t count) {
    if (!open_ || latch_.tripped()) return;
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint8_t>(values[i] & pin::kModuleLines);
        // The supply that cannot fall: the controller powers down instead.
        if (railVdd_ && (last_ & pin::VDD) != 0 && (v & pin::VDD) == 0 && !powerDown(last_))
            return;
        // The value still goes out after a power-down. VDD has no line of its own, so only the
        // other bits take effect.
        if (!put(v)) return;
    }
}

void GpioLinesDevice::close() {
    if (!open_) return;
    // Every line low before the request goes, where the module is not to
    // stay on: a released line keeps its level on common boards.
    const bool leave = leaveOn_ && !latch_.tripped();
    // Skipped when the module is to stay on or the device no longer answers, but the request is
    // released either way.
    if (!leave && latch_.answers()) {
        DeviceFailure ignored;
        if ((last_ & pin::VDD) != 0 && railVdd_) powerDown(last_);
        // All zeros for every requested line. This follows powerDown, which leaves SCE high.
        const int low[kLines] = {};
        api_->set(low, count_, ignored);
    }
    api_->release();
    open_ = false;
}

}  // namespace vitrolux
