// Whether the GPIO lines a name gives can work, before the device is made:
// read by the gpio and spi kinds.
#pragma once

#include <string>

#include "devices/device_name.h"
#include "devices/gpio/gpio_api.h"

namespace vitrolux {

// A GPIO chip that is missing, or lines past its count: a name that cannot
// work. A chip that will not open (busy, no permission) passes: its open
// says why.
bool checkGpioLines(GpioApi& gpio, const DeviceName& name, std::string& error);

}  // namespace vitrolux
