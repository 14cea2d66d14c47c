// FtdiApi on libftdi1.
#pragma once

#include <memory>

#include "devices/hardware_backends.h"
#include "devices/ftdi/ftdi_api.h"

namespace vitrolux {

std::unique_ptr<FtdiApi> makeLibftdiApi();
// Its registration: realHardware() calls it in the program builds that
// have it (the folder's CMakeLists.txt names it).
void addLibftdiBackend(HardwareBackends& hardware);

}  // namespace vitrolux
