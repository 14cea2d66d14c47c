// The gpio kind: six lines of a GPIO chip.
#include "devices/device_driver.h"
#include "devices/device_extras.h"
#include "devices/gpio/gpio_line_check.h"
#include "devices/gpio/gpio_lines_device.h"

namespace vitrolux {

namespace {

// Empty text means the driver can be built; otherwise it names what the build lacks.
std::string missing(const HardwareBackends& hw) {
    return hw.has<GpioApi>() ? std::string() : "GPIO support (libgpiod)";
}

std::unique_ptr<PortDevice> make(const DeviceName& name, const DriverContext& ctx,
                                 std::string& error) {
    std::unique_ptr<GpioApi> gpio = ctx.hardware.make<GpioApi>();
    // A missing chip or an out-of-range line fails here, before any device is made. The backend
    // object then moves into the device.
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
    // A failure only sets the none text, and rows still come from whatever chips were read. A row
    // looks like "gpiochip0  pinctrl-bcm2711  54 lines", with "-" for an empty label.
    if (!ctx.hardware.make<GpioApi>()->chips(chips, error)) none = "none readable (" + error + ")";
    for (const GpioChipInfo& c : chips)
        rows.push_back(c.name + "  " + (c.label.empty() ? "-" : c.label) + "  " +
                       std::to_string(c.lines) + " lines");
}

}  // namespace

std::string gpioAccessHint(FailureKind kind) {
    // Hints are given for the two failures the user can act on, and any other kind gets none.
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
        // Drops "gpio:" and splits at the last colon, so the chip part may itself hold colons. For
        // example, "gpio:gpiochip0:11,10,25,8,24,23" gives chip gpiochip0 and the offset list
        // after it. No colon, or an empty chip part, is an error.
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
    false,
    nullptr,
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
