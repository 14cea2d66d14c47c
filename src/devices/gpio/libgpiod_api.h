// GpioApi on libgpiod 1.6.
#pragma once

#include <memory>

#include "devices/hardware_backends.h"
#include "devices/gpio/gpio_api.h"

namespace vitrolux {

std::unique_ptr<GpioApi> makeLibgpiodApi();
// Its registration: realHardware() calls it in the program builds that
// have it (the folder's CMakeLists.txt names it).
void addLibgpiodBackend(HardwareBackends& hardware);

}  // namespace vitrolux
