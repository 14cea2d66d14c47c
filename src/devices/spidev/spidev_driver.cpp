// The spi kind: a spidev bus, with D/C, RES, VDD and optionally SCE on a
// GPIO chip.
#include <algorithm>
#include <filesystem>

#include "devices/device_driver.h"
#include "devices/gpio/gpio_line_check.h"
#include "devices/spidev/spidev_device.h"

namespace vitrolux {

namespace {

// D/C, RES and VDD are GPIO lines: both libraries are needed.
std::string missing(const HardwareBackends& hw) {
    // Names the first backend that is not built, with SPI checked before GPIO; an empty string
    // means both are present.
    return !hw.has<SpiApi>()    ? std::string("SPI support (spidev)")
           : !hw.has<GpioApi>() ? std::string("GPIO support (libgpiod)")
                      : std::string();
}

// Probes the bus path before touching any GPIO line, so a spidev device that cannot be opened
// fails with its path in front of the probe's reason. Only then are the lines checked, and the
// device gets its SpiApi from another make call.
std::unique_ptr<PortDevice> make(const DeviceName& name, const DriverContext& ctx,
                                 std::string& error) {
    std::string why;
    if (!ctx.hardware.make<SpiApi>()->probe(name.path, why)) {
        error = name.path + ": " + why;
        return nullptr;
    }
    std::unique_ptr<GpioApi> gpio = ctx.hardware.make<GpioApi>();
    if (!checkGpioLines(*gpio, name, error)) return nullptr;
    return std::make_unique<SpidevDevice>(ctx.hardware.make<SpiApi>(), name.path, std::move(gpio),
                                          name.chip, name.offsets);
}

// Without SPI support only `none` is set. Otherwise rows get every entry of root/dev whose name
// starts with spidev, sorted so that /dev/spidev0.0 comes before /dev/spidev0.1 whatever order the
// directory yields.
void list(const DriverContext& ctx, std::vector<std::string>& rows, std::string& none) {
    if (!ctx.hardware.has<SpiApi>()) {
        none = "none (not built)";
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error_code the iterator never throws: a missing or unreadable dev directory gives no
    // rows, and an error part way through stops the listing.
    for (fs::directory_iterator it(fs::path(ctx.root) / "dev", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().rfind("spidev", 0) == 0)
            rows.push_back(it->path().string());
    std::sort(rows.begin(), rows.end());
}

}  // namespace

std::string spiAccessHint(FailureKind kind) {
    if (kind == FailureKind::Permission)
        return "join the group that owns /dev/spidev*: 'sudo usermod -aG spi $USER' "
               "(Raspberry Pi OS has it; on Debian install "
               "tools/udev/60-vitrolux-gpio-spi.rules first), then log in again";
    if (kind == FailureKind::Busy)
        return "another program or a kernel driver holds the bus or a line";
    return {};
}

extern const DeviceDriver kSpiDriver{
    "spi",
    "spi:/dev/spidevB.C:CHIP:DC,RES,VDD[,SCE]",
    [](const std::string& t) { return t.rfind("spi:", 0) == 0; },
    [](const std::string& t, DeviceName& out, std::string& error) {
        const std::string rest = t.substr(4);
        const auto first = rest.find(':');
        const auto last = rest.rfind(':');
        // For spi:/dev/spidev0.0:gpiochip0:25,24,23 the first colon ends the path and the last
        // colon begins the offsets. Refused are: no colon, an empty path, only one colon, or an
        // empty chip between adjacent colons.
        if (first == std::string::npos || first == 0 || last == first || last == first + 1) {
            error = "needs /dev/spidevB.C:CHIP:DC,RES,VDD[,SCE]";
            return false;
        }
        out.path = rest.substr(0, first);
        out.chip = rest.substr(first + 1, last - first - 1);
        return parseLineOffsets(rest.substr(last + 1), 3, 4, 2, "DC,RES,VDD[,SCE]", out, error);
    },
    missing,
    false,
    nullptr,
    make,
    "SPI buses (spi:/dev/spidevB.C:CHIP:DC,RES,VDD[,SCE])",
    list,
    [] {
        return std::string("an SPI bus, with D/C, RES, VDD and optionally SCE on a GPIO chip "
                           "(without SCE: the bus's chip select); VDD may be -");
    },
    spiAccessHint,
};

}  // namespace vitrolux
