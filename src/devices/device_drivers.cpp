// The one table of device kinds. A new kind: a folder with its driver, one
// line here, one line in this folder's CMakeLists.txt.
#include "devices/device_driver.h"

namespace vitrolux {

extern const DeviceDriver kParportDriver;
extern const DeviceDriver kFtdiDriver;
extern const DeviceDriver kFtdiSpiDriver;
extern const DeviceDriver kGpioDriver;
extern const DeviceDriver kSpiDriver;
extern const DeviceDriver kVirtualDriver;

const std::vector<const DeviceDriver*>& deviceDrivers() {
    static const std::vector<const DeviceDriver*> table{
        &kParportDriver,  // parport/
        &kFtdiDriver,     // ftdi/
        &kFtdiSpiDriver,  // ftdi/
        &kGpioDriver,     // gpio/
        &kSpiDriver,      // spidev/
        &kVirtualDriver,  // virtual/
    };
    return table;
}

const DeviceDriver* driverFor(const std::string& text) {
    for (const DeviceDriver* d : deviceDrivers())
        if (d->claims(text)) return d;
    return nullptr;
}

const DeviceDriver* driverOfKind(const std::string& kind) {
    for (const DeviceDriver* d : deviceDrivers())
        if (kind == d->kind) return d;
    return nullptr;
}

bool parseDeviceName(const std::string& text, DeviceName& out, std::string& error) {
    out = DeviceName{};
    out.driver = driverFor(text);
    if (out.driver != nullptr) return out.driver->parse(text, out, error);
    error = "is no device name:";
    const auto& drivers = deviceDrivers();
    for (std::size_t i = 0; i < drivers.size(); ++i)
        error += std::string(i == 0 ? " " : i + 1 == drivers.size() ? " or " : ", ") +
                 drivers[i]->syntax;
    return false;
}

}  // namespace vitrolux
