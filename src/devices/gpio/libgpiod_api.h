// GpioApi on libgpiod 1.6.
#pragma once

#include <memory>

#include "devices/gpio/gpio_api.h"

namespace vitrolux {

std::unique_ptr<GpioApi> makeLibgpiodApi();

}  // namespace vitrolux
