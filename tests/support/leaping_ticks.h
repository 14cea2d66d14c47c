// A tick source whose every reading is a second after the one before, so
// that each Wait_Ms ends at its first look at the clock: for powering a
// module where no real time should pass (a picture of the glass, tests).
#pragma once

#include <cstdint>

#include "lcdlink/tick_source.h"

namespace vitrolux {

class LeapingTicks : public TickSource {
public:
    std::uint32_t tickMs() override { return now += 1000; }
    std::uint32_t now = 0;
};

}  // namespace vitrolux
