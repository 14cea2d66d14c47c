// FtdiApi on libftdi1.
#pragma once

#include <memory>

#include "devices/ftdi/ftdi_api.h"

namespace vitrolux {

std::unique_ptr<FtdiApi> makeLibftdiApi();

}  // namespace vitrolux
