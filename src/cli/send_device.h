// The device that send drives: chosen by the device registry exactly as
// the window chooses what LPT1 or LPT2 reaches.
#pragma once

#include <memory>
#include <string>

#include "lcdlink/port_device.h"

namespace vitrolux {

// Port `number`'s device for --lpt1 / --lpt2 `name`: an empty name is the
// kernel's port of that number, or for LPT1 the virtual module when the
// kernel lists none. Null, with "--lptN name: reason" (or why there is
// none) in `error`.
std::unique_ptr<PortDevice> makeSendDevice(int number, const std::string& name, std::string& error);

}  // namespace vitrolux
