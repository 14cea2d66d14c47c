// Which device each port number reaches, from the command line and the
// ports that the kernel lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "devices/kernel_ports.h"
#include "lcdlink/port_device.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

// The device that a name given on the command line stands for: one branch
// per kind of device. Null, with the reason in `error`, when the name cannot
// be used (a path that does not exist or is no parallel port).
std::unique_ptr<PortDevice> makePortDevice(const std::string& name, std::string& error);

// Installs the devices of LPT1 and LPT2 and the port count: a device named
// on the command line, else the kernel's first and second port. False, with
// a message in `error`, when a named device cannot be used.
bool setUpPorts(Workbench& bench, const CommandLine& options,
                const std::vector<KernelPort>& kernelPorts, std::string& error);

// The same with the ports that this system's kernel lists.
bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error);

}  // namespace vitrolux
