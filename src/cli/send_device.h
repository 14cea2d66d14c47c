// The device that send drives, by the name given with --lpt1 or --lpt2.
// Until the device registry lands this knows the parallel ports and the
// virtual module only, as the window does.
#pragma once

#include <memory>
#include <string>

#include "lcdlink/port_device.h"

namespace vitrolux {

// An empty name is LPT1's default: the kernel's first parallel port, or the
// virtual module when it lists none. Null, with the reason in `error`,
// when the name cannot be used.
std::unique_ptr<PortDevice> makeSendDevice(const std::string& name, std::string& error);

}  // namespace vitrolux
