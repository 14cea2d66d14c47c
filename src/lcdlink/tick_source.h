// The millisecond tick counter behind Wait_Ms, injectable so that tests wait
// no real time.
#pragma once

#include <cstdint>

namespace vitrolux {

class TickSource {
public:
    virtual ~TickSource() = default;
    // A monotonic millisecond count; wraps around modulo 2^32.
    virtual std::uint32_t tickMs() = 0;
};

// The system's monotonic clock.
class SteadyTickSource : public TickSource {
public:
    std::uint32_t tickMs() override;
};

SteadyTickSource& systemTicks();

// Busy wait of at least `ms` milliseconds of real time, and less than one
// tick more: no sleep, no event processing. The difference is taken modulo
// 2^32, so a wrap of the counter keeps the wait at its full length.
void Wait_Ms(TickSource& ticks, std::uint32_t ms);

}  // namespace vitrolux
