// SpiApi on the kernel's spidev driver (ioctls only, no library).
#pragma once

#include <memory>

#include "devices/hardware_backends.h"
#include "devices/spidev/spi_api.h"

namespace vitrolux {

std::unique_ptr<SpiApi> makeSpidevApi();
// Its registration: realHardware() calls it in the program builds that
// have it (the folder's CMakeLists.txt names it).
void addSpidevBackend(HardwareBackends& hardware);

}  // namespace vitrolux
