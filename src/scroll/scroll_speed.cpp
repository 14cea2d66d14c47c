#include "scroll/scroll_speed.h"

#include <cmath>

#include "model/rounding.h"

namespace vitrolux {

std::optional<int> scrollIntervalMs(double value) {
    if (value == 0.0 || !std::isfinite(value)) return std::nullopt;
    const double n = roundHalfEven(value);
    if (n < 1.0) return std::nullopt;
    if (n > 1000.0) return 0;
    return 1000 / static_cast<int>(n);
}

}  // namespace vitrolux
