/*
 * Converts the scroll slider's steps per second into a whole-millisecond timer interval, using a
 * local rounding helper.
 */
#include "scroll/scroll_speed.h"

#include <cmath>

namespace vitrolux {

namespace {

// Round half to even without depending on the floating-point environment.
double roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    // An exact half goes to the even neighbour: 2.5 has below 2, even, giving 2; 3.5 has below 3,
    // odd, giving 4.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace

std::optional<int> scrollIntervalMs(double value) {
    if (value == 0.0 || !std::isfinite(value)) return std::nullopt;
    const double n = roundHalfEven(value);
    if (n < 1.0) return std::nullopt;
    if (n > 1000.0) return 0;
    return 1000 / static_cast<int>(n);
}

}  // namespace vitrolux
