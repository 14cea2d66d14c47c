// Installs what LPT1 and LPT2 reach, as the device registry chooses it from
// the command line and the ports that the kernel lists; the window's part is
// only the virtual module's window.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "devices/kernel_ports.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

// Installs the devices of LPT1 and LPT2 and the port count. False, with a
// message in `error`, when a named device cannot be used. `names`, when
// given, receives the devices' names (portDeviceName).
bool setUpPorts(Workbench& bench, const CommandLine& options,
                const std::vector<KernelPort>& kernelPorts, std::string& error,
                std::string (*names)[2] = nullptr);

// The same with the ports that this system's kernel lists.
bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error,
                std::string (*names)[2] = nullptr);

}  // namespace vitrolux
