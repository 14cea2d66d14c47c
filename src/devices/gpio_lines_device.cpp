/*
 * Drives six GPIO lines from data-register bytes: open requests the six offsets through the
 * GpioApi, each written byte becomes one bulk set of six levels looked up in a table built at
 * compile time, and close drives every line low and releases them. A failed set goes into the
 * latch, which stops further writes until the next open.
 */
#include "devices/gpio_lines_device.h"

#include "devices/device_hints.h"
#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

constexpr std::size_t kLines = 6;  // bits 0-5 of the data register

// The six line values of each data-register value, in offset order.
struct LevelTable {
    // Row v holds bit i of v at index i, so row 0x05 is {1,0,1,0,0,0}.
    int levels[64][kLines];
    constexpr LevelTable() : levels() {
        for (int v = 0; v < 64; ++v)
            for (std::size_t i = 0; i < kLines; ++i) levels[v][i] = (v >> i) & 1;
    }
};
constexpr LevelTable kLevels;

}  // namespace

GpioLinesDevice::GpioLinesDevice(std::unique_ptr<GpioApi> api, std::string chip,
                                 std::vector<unsigned> offsets)
    : api_(std::move(api)), chip_(std::move(chip)), offsets_(std::move(offsets)) {}

GpioLinesDevice::~GpioLinesDevice() { close(); }

bool GpioLinesDevice::open(std::string& reason) {
    if (open_) return true;
    DeviceFailure failure;
    // The count is checked first, so request is never made with other than six offsets.
    if (offsets_.size() != kLines || !api_->request(chip_, offsets_, failure)) {
        if (offsets_.size() != kLines) failure.detail = "needs six line offsets";
        reason = openFailureText("gpio " + chip_, DeviceFamily::Gpio, failure);
        return false;
    }
    open_ = true;
    // Without the reset, a failure kept from an earlier session would go on blocking every write.
    latch_.reset();
    return true;
}

void GpioLinesDevice::writeDataBlock(const std::uint8_t* values, std::size_t count) {
    if (!open_ || latch_.tripped()) return;
    for (std::size_t i = 0; i < count; ++i)
        if (!latch_.check(
                api_->set(kLevels.levels[values[i] & pin::kModuleLines], kLines, latch_.slot())))
            return;
}

void GpioLinesDevice::close() {
    if (!open_) return;
    // Every line low before the request goes: a released line may keep
    // its level.
    const int low[kLines] = {};
    DeviceFailure ignored;
    if (latch_.answers()) api_->set(low, kLines, ignored);
    api_->release();
    open_ = false;
}

}  // namespace vitrolux
