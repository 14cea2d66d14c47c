// The PCD8544 data sheet's serial-interface and reset timing, in
// femtoseconds (a capture's time unit), each with the data sheet's symbol.
// The replay judges captures against these; the bus devices clock no
// faster than kMaxClockHz.
#pragma once

#include <cstdint>

namespace vitrolux::timing {

constexpr std::uint64_t kNs = 1000000;
constexpr std::uint64_t kMs = 1000000000000;

// Serial interface.
constexpr std::uint32_t kMaxClockHz = 4000000;    // fSCLK max
constexpr std::uint64_t kClockCycle = 250 * kNs;  // Tcy, 1 / fSCLK max
constexpr std::uint64_t kClockHigh = 100 * kNs;   // tWH1, SCLK pulse width high
constexpr std::uint64_t kClockLow = 100 * kNs;    // tWL1, SCLK pulse width low
constexpr std::uint64_t kSceSetup = 60 * kNs;     // tSU2, SCE low to SCLK rise
constexpr std::uint64_t kSceHold = 100 * kNs;     // tH2, last SCLK rising edge to SCE high
constexpr std::uint64_t kSceHigh = 100 * kNs;     // tWH2, SCE minimum high time
constexpr std::uint64_t kSceStartHold = 100 * kNs;  // tH5, SCE start hold time
constexpr std::uint64_t kDcSetup = 100 * kNs;     // tSU3, D/C to the eighth SCLK rise
constexpr std::uint64_t kDcHold = 100 * kNs;      // tH3, D/C after the eighth SCLK rise
constexpr std::uint64_t kSdinSetup = 100 * kNs;   // tSU4, SDIN to SCLK rise
constexpr std::uint64_t kSdinHold = 100 * kNs;    // tH4, SDIN after SCLK rise

// Reset.
constexpr std::uint64_t kResetPulse = 100 * kNs;       // tWL(RES), RES low minimum
constexpr std::uint64_t kResetAfterSupply = 30 * kMs;  // tVHRL max, VDD high to RES low
// tVHRL has no minimum: RES may already be low when VDD rises.

static_assert(kClockCycle == 1000000000000000 / kMaxClockHz, "Tcy is the period of fSCLK max");

}  // namespace vitrolux::timing
