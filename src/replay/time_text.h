// Times of a capture in words, and durations read from the command line.
#pragma once

#include <cstdint>
#include <string>

namespace vitrolux {

// "0.000123456 s": seconds with nine decimals.
std::string formatTime(std::uint64_t fs);
// "250 ns", "1.5 us", "30 ms": a duration in its natural unit.
std::string formatDuration(std::uint64_t fs);
// "2ms", "1.5 s", "300us", "0.25": a number with s, ms, us, ns, ps or fs
// (seconds without a unit), in femtoseconds. False when it is none.
bool parseDuration(const std::string& text, std::uint64_t& fs);

}  // namespace vitrolux
