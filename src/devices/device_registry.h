// The one place that turns a device name into a device, chooses what LPT1
// and LPT2 reach when no name is given, and lists what could be named.
// Names are described in devices/device_name.h. The hardware libraries come
// in through HardwareBackends, so this stays in the Qt-free core and links
// none of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_name.h"
#include "devices/hardware_backends.h"
#include "devices/kernel_ports.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class DeviceRegistry {
public:
    // `root` is "/" on a running system; tests give a folder of their own.
    explicit DeviceRegistry(const HardwareBackends& hardware, std::string root = "/");

    // The device that `name` stands for, not yet opened. Null, with
    // "name: reason" in `error`, when the name is wrong, its kind was not
    // built, or the device is not there now.
    std::unique_ptr<PortDevice> make(const std::string& name, std::string& error) const;

    // A device of `kind` that the system lists itself (a kernel's parallel
    // port at `path`) or that needs no name (the virtual module): made
    // through the table without looking at it first, so that a missing
    // node or permission shows up as a failed open with its reason.
    std::unique_ptr<PortDevice> makeListed(const std::string& kind, const std::string& path) const;

    // Every device that could be named now, by kind; "none" where a kind
    // has none. For --list-devices.
    std::string listing() const;

    // The kinds of device this build can reach, in the names' spelling.
    std::vector<std::string> kinds() const;

private:
    // The table's checks, then its make; `named`: the user gave the name.
    std::unique_ptr<PortDevice> build(const DeviceName& name, bool named, std::string& why) const;

    const HardwareBackends& hardware_;
    std::string root_;
};

// The same with the installed hardware and this system.
std::unique_ptr<PortDevice> makeDevice(const std::string& name, std::string& error);
std::string listDevicesText();
// "parport ftdi ftdi-spi gpio spi virtual", as far as built.
std::string builtInKindsText();
// The device names and the kinds built in, for --help.
std::string deviceNamesHelp();

// The virtual module goes behind port `number` (1 or 2) when its name says
// "virtual", and behind LPT1 when no name is given, the system lists no
// parallel port and nothing else is there: so the program runs anywhere.
bool takesVirtualModule(int number, const std::string& name, std::size_t listedPorts,
                        bool portTaken);

// What LPT1 and LPT2 reach: the named device, else the kernel's first and
// second port, else (LPT1) the virtual module; `count` is the highest port
// number with a device, which says how many boxes the window offers.
struct PortChoice {
    std::unique_ptr<PortDevice> devices[2];
    std::string names[2];  // each device's name (portDeviceName), empty for none
    std::uint8_t count = 0;
};

// The name that port `number`'s device goes by: the given name, else the
// kernel's port of that number (its node), else "virtual" where the
// virtual module stands in; empty where nothing is. Settings kept per
// device are kept under it.
std::string portDeviceName(int number, const std::string& name, const std::vector<KernelPort>& kernelPorts);

// False, with "--lptN name: reason" in `error`, when a named device cannot
// be used.
bool choosePortDevices(const DeviceRegistry& registry, const std::string& lpt1,
                       const std::string& lpt2, const std::vector<KernelPort>& kernelPorts,
                       PortChoice& out, std::string& error);

}  // namespace vitrolux
