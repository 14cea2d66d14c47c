// Text from a capture, fit for a terminal: a binary file's control bytes
// (an ESC would drive the terminal) and bytes that are not UTF-8 become
// \xNN.
#pragma once

#include <string>
#include <string_view>

namespace vitrolux {

std::string printable(std::string_view text);

}  // namespace vitrolux
