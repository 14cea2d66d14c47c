// The virtual module's window on a module behind a port number. Which port
// takes the module is the device registry's rule (takesVirtualModule).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "pcd8544/virtual_module.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

// Gives the module its "Module virtuel" window, made at the first open.
void attachModuleWindow(VirtualModule& module, int portNumber);

// A virtual module whose "Module virtuel" window appears when its port
// opens. The window is made at the first open (a QApplication exists by
// then) as a child window of the main form, so it closes with it.
std::unique_ptr<VirtualModule> makeVirtualDevice(int portNumber);

// Puts a virtual module behind each port whose option says "virtual", and
// behind LPT1 when --lpt1 is not given, the system lists no port and
// nothing else has been installed there. Raises the port count so that
// every port with a device has its box. Call it after the real ports are
// installed; `listedPorts` is how many the system lists.
void installVirtualDevices(Workbench& bench, const CommandLine& options,
                           std::size_t listedPorts);

}  // namespace vitrolux
