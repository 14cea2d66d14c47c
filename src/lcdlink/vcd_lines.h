// The Value Change Dump of the module's six lines that the line trace and
// the simulator both write: one header naming the lines in the pin map's
// order, then one record per time stamp, the first with every line's level
// and each later one with the lines that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vitrolux {

// "$version ... $end" up to "$enddefinitions $end", each line ending in '\n'.
// `timescale` as VCD writes it: "1 us", "1 ns".
std::string vcdLinesHeader(std::string_view version, std::string_view comment,
                           std::string_view timescale);

class VcdLineRecords {
public:
    // Room that one record needs at most: a 20-digit time, $dumpvars and six
    // lines.
    static constexpr std::size_t kMaxRecord = 64;

    // Writes the record of `levels` at `time` from `out` on and returns its
    // end. After the first record, a time at which no line changed is
    // written alone.
    char* put(char* out, std::uint64_t time, std::uint8_t levels);

    bool started() const { return started_; }
    // The levels the last record left.
    std::uint8_t levels() const { return levels_; }

private:
    bool started_ = false;
    std::uint8_t levels_ = 0;
};

}  // namespace vitrolux
