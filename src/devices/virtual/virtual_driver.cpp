// The virtual module: a PCD8544 module emulated in its own window.
#include "devices/device_driver.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux {

// Matches only the exact text virtual, and its parse fills nothing. It needs no backend, builds a
// new VirtualModule whatever the name and context, and always lists one row.
extern const DeviceDriver kVirtualDriver{
    "virtual",
    "virtual",
    [](const std::string& t) { return t == "virtual"; },
    [](const std::string&, DeviceName&, std::string&) { return true; },
    [](const HardwareBackends&) { return std::string(); },
    false,
    nullptr,
    [](const DeviceName&, const DriverContext&, std::string&) -> std::unique_ptr<PortDevice> {
        return std::make_unique<VirtualModule>();
    },
    "Virtual module",
    [](const DriverContext&, std::vector<std::string>& rows, std::string&) {
        rows.push_back("virtual");
    },
    [] { return std::string("the virtual module, a PCD8544 module emulated in its own window"); },
    nullptr,
};

}  // namespace vitrolux
