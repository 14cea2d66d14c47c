/*
 * Turns a failed open of an FTDI adapter, a GPIO chip or an SPI node into the text shown to the
 * user, with a hint on group membership, udev rules or a competing holder where the failure kind
 * has a usual cause.
 */
#include "devices/device_hints.h"

namespace vitrolux {

// Only Permission and Busy yield a hint; any other kind, or a family outside the three cases,
// leaves both switches and ends in the empty string.
std::string accessHint(DeviceFamily family, FailureKind kind) {
    if (kind == FailureKind::Permission) {
        switch (family) {
        case DeviceFamily::Ftdi:
            return "install the udev rule that gives FTDI adapters to group plugdev: "
                   "'sudo cp tools/udev/60-vitrolux-ftdi.rules /etc/udev/rules.d/ && "
                   "sudo udevadm control --reload && sudo udevadm trigger', then "
                   "'sudo usermod -aG plugdev $USER', log in again and plug the adapter anew";
        case DeviceFamily::Gpio:
            return "join the group that owns /dev/gpiochip*: 'sudo usermod -aG gpio $USER' "
                   "(Raspberry Pi OS has it; on Debian install "
                   "tools/udev/60-vitrolux-gpio-spi.rules first), then log in again";
        case DeviceFamily::Spi:
            return "join the group that owns /dev/spidev*: 'sudo usermod -aG spi $USER' "
                   "(Raspberry Pi OS has it; on Debian install "
                   "tools/udev/60-vitrolux-gpio-spi.rules first), then log in again";
        }
    }
    if (kind == FailureKind::Busy) {
        switch (family) {
        case DeviceFamily::Ftdi:
            return "another program holds the adapter; close it and try again";
        case DeviceFamily::Gpio:
            return "another program or a kernel driver holds a line: 'gpioinfo' shows "
                   "who uses it";
        case DeviceFamily::Spi:
            return "another program or a kernel driver holds the bus or a line";
        }
    }
    return {};
}

std::string openFailureText(const std::string& what, DeviceFamily family,
                            const DeviceFailure& failure) {
    // With `what` "ftdi" and a Busy failure of family Ftdi, the text is "ftdi: " plus the detail,
    // then a second line "hint: another program holds the adapter; close it and try again"; an
    // empty hint adds no line.
    std::string text = what + ": " + failure.detail;
    if (const std::string hint = accessHint(family, failure.kind); !hint.empty())
        text += "\nhint: " + hint;
    return text;
}

}  // namespace vitrolux
