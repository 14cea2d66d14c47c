// ParportApi on libieee1284.
#pragma once

#include <memory>

#include "devices/hardware_backends.h"
#include "devices/parport/parport_api.h"

namespace vitrolux {

std::unique_ptr<ParportApi> makeIeee1284Parport();
// Its registration: realHardware() calls it in the program builds that
// have it (the folder's CMakeLists.txt names it).
void addIeee1284Backend(HardwareBackends& hardware);

}  // namespace vitrolux
