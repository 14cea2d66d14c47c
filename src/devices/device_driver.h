// One kind of device as a driver: the syntax of its names, how such a name
// is read and made into a device, what it lists for --list-devices, says in
// --help and hints when an open fails. Each driver folder (ftdi/, gpio/,
// spidev/, parport/, virtual/) exports its descriptors; device_drivers.cpp
// holds the one table that the registry, --help, --list-devices and the
// kinds built all read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/device_name.h"
#include "devices/driver_helpers.h"
#include "devices/hardware_backends.h"
#include "lcdlink/device_failure.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

// What a driver works with: the hardware libraries built in, and the
// system's root ("/"; tests give a folder of their own).
struct DriverContext {
    const HardwareBackends& hardware;
    const std::string& root;
};

struct DeviceDriver {
    const char* kind;    // as names spell it: "ftdi-spi"
    const char* syntax;  // "ftdi-spi[:VID:PID[:SERIAL]]"
    // Whether `text` is a name of this kind (its prefix).
    bool (*claims)(const std::string& text);
    // Reads the name into `out` (out.driver already set); false with the
    // reason.
    bool (*parse)(const std::string& text, DeviceName& out, std::string& error);
    // What this build lacks for the kind ("FTDI support (libftdi1)"); empty
    // when it has all.
    std::string (*missing)(const HardwareBackends& hardware);
    // True: the device is made even where `missing` names something, and
    // its open says what is missing (a parallel port). False: the registry
    // refuses the name first ("this build has no ...").
    bool madeWhenNotBuilt;
    // What can be seen wrong with a named device before it is made (a node
    // that is no ppdev port); empty for nothing. Not asked for a device
    // that the system lists itself: its open says why. Null: nothing to
    // look at.
    std::string (*namedProblem)(const DeviceName& name);
    // The device a parsed name stands for, not yet opened, once the checks
    // above have passed; null with the reason when it is not there now or
    // can never work.
    std::unique_ptr<PortDevice> (*make)(const DeviceName& name, const DriverContext& context,
                                        std::string& error);
    // --list-devices: the section's title, and its rows or why there are
    // none. Null `list`: listed in another kind's section.
    const char* listTitle;
    void (*list)(const DriverContext& context, std::vector<std::string>& rows, std::string& none);
    // --help: what a name of this kind reaches (helpEntry wraps it).
    std::string (*help)();
    // The hint that goes with a failed open: which group or udev rule gives
    // access, who else may hold the device; empty when there is nothing
    // usual to name. Null: the kind has none.
    std::string (*hint)(FailureKind kind);
};

// The table, in the order of --list-devices and of the kinds built.
const std::vector<const DeviceDriver*>& deviceDrivers();
// The driver whose names `text` looks like; null for none.
const DeviceDriver* driverFor(const std::string& text);
// The driver of a kind as names spell it ("parport"); null for none.
const DeviceDriver* driverOfKind(const std::string& kind);

// False with the reason in `error` when no driver takes the name, or its
// driver finds it wrong.
bool parseDeviceName(const std::string& text, DeviceName& out, std::string& error);

}  // namespace vitrolux
