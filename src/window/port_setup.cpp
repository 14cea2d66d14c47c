/*
 * Turns the registry's choice of devices for LPT1 and LPT2 into the bench's state. Any virtual
 * module first gets its window listener. Each chosen device then moves into the bench, and the
 * chosen port count is applied last.
 */
#include "window/port_setup.h"

#include "window/virtual_device.h"
#include "devices/device_registry.h"

namespace vitrolux {

bool setUpPorts(Workbench& bench, const CommandLine& options,
                const std::vector<KernelPort>& kernelPorts, std::string& error, std::string (*names)[2]) {
    const DeviceRegistry registry(installedHardware());
    PortChoice choice;
    // On failure the bench is left untouched; `error` holds the registry's message.
    if (!choosePortDevices(registry, options.lpt1, options.lpt2, kernelPorts, choice, error))
        return false;
    for (int number = 1; number <= 2; ++number) {
        std::unique_ptr<PortDevice>& device = choice.devices[number - 1];
        // Must come before the move below, which leaves `device` null.
        if (auto* module = dynamic_cast<VirtualModule*>(device.get()))
            attachModuleWindow(*module, number);
        // A port with no chosen device keeps whatever the bench already had there.
        if (device != nullptr) bench.VicLPT.setDevice(number, std::move(device));
        if (names != nullptr) (*names)[number - 1] = choice.names[number - 1];
    }
    bench.VicLPT.setPortCount(choice.count);
    return true;
}

bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error, std::string (*names)[2]) {
    // The kernel's ports are listed from the filesystem root.
    return setUpPorts(bench, options, listKernelPorts("/"), error, names);
}

}  // namespace vitrolux
