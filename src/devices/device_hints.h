// The hint that goes with a failed open of a USB adapter, a GPIO chip or an
// SPI node: which group or udev rule gives access, what else may hold it.
#pragma once

#include <string>

#include "lcdlink/device_failure.h"

namespace vitrolux {

enum class DeviceFamily : unsigned char { Ftdi, Gpio, Spi };

// Empty when there is no usual cause to name.
std::string accessHint(DeviceFamily family, FailureKind kind);

// "what: detail" followed by "\nhint: ..." where there is a hint.
std::string openFailureText(const std::string& what, DeviceFamily family,
                            const DeviceFailure& failure);

}  // namespace vitrolux
