// The real hardware libraries this build found, for the program to install
// (installHardware) before it names any device.
#pragma once

#include "devices/hardware_backends.h"

namespace vitrolux {

HardwareBackends realHardware();

}  // namespace vitrolux
