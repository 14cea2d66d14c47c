// SpiApi on the kernel's spidev driver (ioctls only, no library).
#pragma once

#include <memory>

#include "devices/spidev/spi_api.h"

namespace vitrolux {

std::unique_ptr<SpiApi> makeSpidevApi();

}  // namespace vitrolux
