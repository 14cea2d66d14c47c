// A command byte in words, as the log and the sigrok decoder write it.
#pragma once

#include <cstdint>
#include <string>

namespace vitrolux {

// `extended`: the H bit in force when the byte arrives.
std::string commandWords(std::uint8_t byte, bool extended);

}  // namespace vitrolux
