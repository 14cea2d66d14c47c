// ParportApi on libieee1284.
#pragma once

#include <memory>

#include "devices/parport/parport_api.h"

namespace vitrolux {

std::unique_ptr<ParportApi> makeIeee1284Parport();

}  // namespace vitrolux
