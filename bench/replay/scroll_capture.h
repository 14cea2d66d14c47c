// A line trace of the fastest scroll, as --trace records it: power-on, then
// one step and frame upload every 40 ms, each write 1 us after the one
// before. For the replay benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace vitrolux::benchsupport {

// Writes `seconds` of scrolling to `path`; false when the file fails.
bool writeScrollCapture(const std::string& path, double seconds);

}  // namespace vitrolux::benchsupport
