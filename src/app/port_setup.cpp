#include "app/port_setup.h"

#include "app/virtual_device.h"
#include "devices/parport_device.h"

namespace vitrolux {

std::unique_ptr<PortDevice> makePortDevice(const std::string& name, std::string& error) {
    if (const std::string problem = ppdevNodeProblem(name); !problem.empty()) {
        error = name + ": " + problem;
        return nullptr;
    }
    return std::make_unique<ParportDevice>(name);
}

bool setUpPorts(Workbench& bench, const CommandLine& options,
                const std::vector<KernelPort>& kernelPorts, std::string& error) {
    const std::string* named[] = {&options.lpt1, &options.lpt2};
    std::uint8_t count = 0;
    for (int number = 1; number <= 2; ++number) {
        const std::string& name = *named[number - 1];
        std::unique_ptr<PortDevice> device;
        if (namesVirtualModule(name)) {
            continue;  // installed with the default one below
        } else if (!name.empty()) {
            std::string problem;
            device = makePortDevice(name, problem);
            if (device == nullptr) {
                error = "--lpt" + std::to_string(number) + " " + problem;
                return false;
            }
        } else if (kernelPorts.size() >= static_cast<std::size_t>(number)) {
            // Listed by the kernel: installed as it is, so that a missing
            // node or permission shows up as a failed open with its reason.
            device = std::make_unique<ParportDevice>(kernelPorts[number - 1].device);
        }
        if (device == nullptr) continue;
        bench.VicLPT.setDevice(number, std::move(device));
        count = static_cast<std::uint8_t>(number);
    }
    // The count says which boxes the window offers: the ports that LPT1 and
    // LPT2 reach, from the start. A third kernel port has no box, so it is
    // not counted: counting it would hide both boxes.
    bench.VicLPT.setPortCount(count);
    installVirtualDevices(bench, options, kernelPorts.size());
    return true;
}

bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error) {
    return setUpPorts(bench, options, listKernelPorts("/"), error);
}

}  // namespace vitrolux
