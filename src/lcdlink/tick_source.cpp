#include "lcdlink/tick_source.h"

#include <chrono>
#include <cstdint>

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
    // The first reading may be taken at the very end of its millisecond, so
    // `ms` ticks can pass in barely more than ms - 1 ms of real time: one
    // tick more makes the wait last at least `ms`. The longest wait that a
    // 32-bit count can measure is 2^32 - 1 ticks.
    const std::uint32_t ticksToWait = ms == 0 || ms == UINT32_MAX ? ms : ms + 1;
    const std::uint32_t t0 = ticks.tickMs();
    while (static_cast<std::uint32_t>(ticks.tickMs() - t0) < ticksToWait) {
    }
}

}  // namespace vitrolux
