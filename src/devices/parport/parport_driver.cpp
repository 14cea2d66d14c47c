// The parallel port kind: a ppdev node, any path.
#include "devices/device_driver.h"
#include "devices/kernel_ports.h"
#include "devices/parport/parport_device.h"

namespace vitrolux {

// The parport kind accepts any target that starts with '/' and keeps it unchanged as the path. The
// node is checked with ppdevNodeProblem, and the device gets whatever
// ctx.hardware.make<ParportApi>() returns.
extern const DeviceDriver kParportDriver{
    "parport",
    "/dev/parportN",
    [](const std::string& t) { return t.rfind('/', 0) == 0; },
    [](const std::string& t, DeviceName& out, std::string&) {
        out.path = t;
        return true;
    },
    [](const HardwareBackends& hw) {
        // An empty string means the needed backend is present; otherwise the string names what is
        // missing.
        return hw.has<ParportApi>() ? std::string() : "parallel port support (libieee1284)";
    },
    true,  // without libieee1284 its open says so
    [](const DeviceName& name) { return ppdevNodeProblem(name.path); },
    [](const DeviceName& name, const DriverContext& ctx,
       std::string&) -> std::unique_ptr<PortDevice> {
        return std::make_unique<ParportDevice>(name.path, ctx.hardware.make<ParportApi>());
    },
    "Parallel ports (/dev/parportN)",
    [](const DriverContext& ctx, std::vector<std::string>& rows, std::string& none) {
        // Every port that listKernelPorts finds under ctx.root is listed even without libieee1284,
        // and the none text is set as well in that case.
        for (const KernelPort& p : listKernelPorts(ctx.root)) rows.push_back(p.device);
        if (!ctx.hardware.has<ParportApi>()) none = "none (not built: no libieee1284)";
    },
    [] { return std::string("a parallel port (ppdev)"); },
    nullptr,
};

}  // namespace vitrolux
