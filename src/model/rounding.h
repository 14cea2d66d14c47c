// Slider values are made whole by rounding to the nearest integer, a half
// going to the even neighbour, whatever the floating-point environment says.
#pragma once

#include <cmath>

namespace vitrolux {

inline double roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace vitrolux
