/*
 * Converts femtosecond counts to text and back. One table of units, from seconds down to
 * femtoseconds, serves both formatDuration and parseDuration.
 */
#include "replay/time_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vitrolux {

namespace {

struct Unit {
    const char* name;
    std::uint64_t fs;
};
constexpr Unit kUnits[] = {{"s", 1000000000000000ull}, {"ms", 1000000000000ull}, {"us", 1000000000ull},
                           {"ns", 1000000ull},         {"ps", 1000ull},           {"fs", 1ull}};

}  // namespace

std::string formatTime(std::uint64_t fs) {
    char text[40];
    // Truncates to whole nanoseconds, then splits into seconds and nine decimals: 123456789012 fs
    // is 123456 ns, shown as "0.000123456 s".
    const std::uint64_t ns = fs / 1000000;
    std::snprintf(text, sizeof text, "%llu.%09llu s", static_cast<unsigned long long>(ns / 1000000000),
                  static_cast<unsigned long long>(ns % 1000000000));
    return text;
}

std::string formatDuration(std::uint64_t fs) {
    for (const Unit& u : kUnits) {
        // Picks the largest unit not above the value; fs is the last unit, so 0 and anything under
        // 1 ps print in fs. Example: 1500000000 fs gives 1.5 in us, printed "1.5 us" with at most
        // four significant digits.
        if (fs >= u.fs || u.fs == 1) {
            char text[40];
            std::snprintf(text, sizeof text, "%.4g %s", static_cast<double>(fs) / static_cast<double>(u.fs), u.name);
            return text;
        }
    }
    return "0 s";
}

bool parseDuration(const std::string& text, std::uint64_t& fs) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod accepts no leading number as failure. Infinity, NaN and negative values are refused
    // too.
    if (end == begin || !std::isfinite(value) || value < 0) return false;
    std::string unit(end);
    while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
    // With no unit after the number the value is in seconds. A unit must match a table name
    // exactly, case included.
    std::uint64_t scale = kUnits[0].fs;
    if (!unit.empty()) {
        bool found = false;
        for (const Unit& u : kUnits) {
            if (unit == u.name) {
                scale = u.fs;
                found = true;
            }
        }
        if (!found) return false;
    }
    // Up to the clock's end, 2^64 fs (about 5.1 hours), as far as a capture
    // reaches.
    const double result = value * static_cast<double>(scale);
    // Rounds to the nearest femtosecond. Anything at or over 2^64 fs is refused before the cast,
    // which could not hold it: "1.5 us" gives 1.5 × 1e9 = 1500000000 fs.
    if (result + 0.5 >= 18446744073709551616.0) return false;
    fs = static_cast<std::uint64_t>(result + 0.5);
    return true;
}

}  // namespace vitrolux
