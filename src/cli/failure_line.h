// A device that stopped during a command, said in one line of English.
#pragma once

#include <string>

#include "lcdlink/device_failure.h"

namespace vitrolux {

// "DEVICE: what happened[: the library's words]; released".
std::string failureLine(const std::string& device, const DeviceFailure& failure);

}  // namespace vitrolux
