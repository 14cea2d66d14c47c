// Which device each port number reaches, from the command line and the
// ports that the system lists.
#pragma once

#include <string>

#include "app/command_line.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

// Installs the devices of LPT1 and LPT2 and the port count. False, with a
// message in `error`, when a named device cannot be used.
bool setUpPorts(Workbench& bench, const CommandLine& options, std::string& error);

}  // namespace vitrolux
