// The error box's text for a device that stopped while the window drove
// it, in the windows' language.
#pragma once

#include <QString>

#include "lcdlink/device_failure.h"

namespace vitrolux {

// "Port LPTn : what happened ; port libéré, module éteint"; the box adds
// the full stop.
QString portFailureText(int portNumber, const DeviceFailure& failure);

}  // namespace vitrolux
