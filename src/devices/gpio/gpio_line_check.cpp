#include "devices/gpio/gpio_line_check.h"

#include "devices/device_extras.h"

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

}  // namespace vitrolux
