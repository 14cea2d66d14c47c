#include "cli/send_device.h"

#include "devices/kernel_ports.h"
#include "devices/parport_device.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux {

std::unique_ptr<PortDevice> makeSendDevice(const std::string& name, std::string& error) {
    if (name == "virtual") return std::make_unique<VirtualModule>();
    if (name.empty()) {
        const std::vector<KernelPort> listed = listKernelPorts("/");
        if (listed.empty()) return std::make_unique<VirtualModule>();
        return std::make_unique<ParportDevice>(listed.front().device);
    }
    if (const std::string problem = ppdevNodeProblem(name); !problem.empty()) {
        error = name + ": " + problem;
        return nullptr;
    }
    return std::make_unique<ParportDevice>(name);
}

}  // namespace vitrolux
