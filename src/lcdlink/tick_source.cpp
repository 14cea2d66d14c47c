#include "lcdlink/tick_source.h"

#include <chrono>

namespace vitrolux {

std::uint32_t SteadyTickSource::tickMs() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

SteadyTickSource& systemTicks() {
    static SteadyTickSource ticks;
    return ticks;
}

void Wait_Ms(TickSource& ticks, std::uint32_t ms) {
    const std::uint32_t t0 = ticks.tickMs();
    while (static_cast<std::uint32_t>(ticks.tickMs() - t0) < ms) {
    }
}

}  // namespace vitrolux
