// The scroll speed: the slider's value is the number of steps per second.
#pragma once

#include <optional>

namespace vitrolux {

// The timer interval in milliseconds for a slider value: the value rounded
// to the nearest whole number n, a half going to the even neighbour, then
// 1000 div n. No interval (leave the timer as it is) for 0.0, and for any
// value that does not round to at least 1, which the slider's range of 1 to
// 25 never gives but which would otherwise divide by zero.
std::optional<int> scrollIntervalMs(double value);

}  // namespace vitrolux
