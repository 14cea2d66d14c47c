/*
 * Builds the one device that send drives. It runs the registry's port choice for both ports with
 * only the asked port named, and keeps that port's device.
 */
#include "cli/send_device.h"

#include "devices/device_registry.h"
#include "devices/kernel_ports.h"

namespace vitrolux {

std::unique_ptr<PortDevice> makeSendDevice(int number, const std::string& name, std::string& error) {
    const DeviceRegistry registry(installedHardware());
    PortChoice choice;
    if (!choosePortDevices(registry, number == 1 ? name : std::string(),
                           number == 2 ? name : std::string(), listKernelPorts("/"), choice, error))
        return nullptr;
    // Port 1 is at index 0 and port 2 at index 1.
    std::unique_ptr<PortDevice> device = std::move(choice.devices[number - 1]);
    if (device == nullptr) error = "no device for LPT" + std::to_string(number);
    return device;
}

}  // namespace vitrolux
