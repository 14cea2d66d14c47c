// The gpio kind: six lines of a GPIO chip.
#include "devices/device_driver.h"
#include "devices/device_extras.h"
#include "devices/gpio/gpio_lines_device.h"

namespace vitrolux {

bool checkGpioLines(GpioApi& gpio, const DeviceName& name, std::string& error) {
    unsigned lines = 0;
    DeviceFailure unread;
    switch (gpio.lookup(name.chip, lines, unread)) {
    case GpioApi::Lookup::Missing: error = "no GPIO chip '" + name.chip + "'"; return false;
    case GpioApi::Lookup::Unknown: return true;  // the open tells why, as a failure
    case GpioApi::Lookup::Found: break;
    }
    for (unsigned o : name.offsets)
        if (o != kNoLine && o >= lines) {
            error = "line " + std::to_string(o) + " is not on " + name.chip + " (" +
                    std::to_string(lines) + " lines, 0-" +
                    std::to_string(lines == 0 ? 0 : lines - 1) + ")";
            return false;
        }
    return true;
}

namespace {

std::string missing(const HardwareBackends& hw) {
    return hw.has<GpioApi>() ? std::string() : "GPIO support (libgpiod)";
}

std::unique_ptr<PortDevice> make(const DeviceName& name, const DriverContext& ctx,
                                 std::string& error) {
    if (const std::string lacks = missing(ctx.hardware); !lacks.empty()) {
        error = "this build has no " + lacks;
        return nullptr;
    }
    std::unique_ptr<GpioApi> gpio = ctx.hardware.make<GpioApi>();
    if (!checkGpioLines(*gpio, name, error)) return nullptr;
    return std::make_unique<GpioLinesDevice>(std::move(gpio), name.chip, name.offsets);
}

void list(const DriverContext& ctx, std::vector<std::string>& rows, std::string& none) {
    if (!ctx.hardware.has<GpioApi>()) {
        none = "none (not built: no libgpiod)";
        return;
    }
    std::vector<GpioChipInfo> chips;
    std::string error;
    if (!ctx.hardware.make<GpioApi>()->chips(chips, error)) none = "none readable (" + error + ")";
    for (const GpioChipInfo& c : chips)
        rows.push_back(c.name + "  " + (c.label.empty() ? "-" : c.label) + "  " +
                       std::to_string(c.lines) + " lines");
}

}  // namespace

std::string gpioAccessHint(FailureKind kind) {
    if (kind == FailureKind::Permission)
        return "join the group that owns /dev/gpiochip*: 'sudo usermod -aG gpio $USER' "
               "(Raspberry Pi OS has it; on Debian install "
               "tools/udev/60-vitrolux-gpio-spi.rules first), then log in again";
    if (kind == FailureKind::Busy)
        return "another program or a kernel driver holds a line: 'gpioinfo' shows who uses it";
    return {};
}

extern const DeviceDriver kGpioDriver{
    "gpio",
    "gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD",
    [](const std::string& t) { return t.rfind("gpio:", 0) == 0; },
    [](const std::string& t, DeviceName& out, std::string& error) {
        const std::string rest = t.substr(5);
        const auto colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            error = "needs CHIP:SCLK,SDIN,RES,SCE,DC,VDD";
            return false;
        }
        out.chip = rest.substr(0, colon);
        return parseLineOffsets(rest.substr(colon + 1), 6, 6, 5, "SCLK,SDIN,RES,SCE,DC,VDD", out,
                                error);
    },
    missing,
    make,
    "GPIO chips (gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD)",
    list,
    [] {
        return std::string("six line offsets of a GPIO chip; VDD may be - (the module on the "
                           "board's 3.3 V rail)");
    },
    gpioAccessHint,
};

}  // namespace vitrolux
