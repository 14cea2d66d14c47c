// The cable between the parallel port and the module, as --help shows it.
#pragma once

#include <string>

namespace vitrolux {

std::string wiringHelpText();

}  // namespace vitrolux
