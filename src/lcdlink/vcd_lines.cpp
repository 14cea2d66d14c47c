/*
 * Formats the VCD text of the module's lines: a header that declares one one-bit wire per entry of
 * the pin map's table, then records, each a time stamp followed by levels. Records are built
 * straight into a buffer that the caller supplies, with no allocation. VcdLineRecords keeps the
 * previous levels so that each record after the first lists only the lines whose bit flipped.
 */
#include "lcdlink/vcd_lines.h"

#include <cstring>
#include <iterator>

#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

// The VCD identifier of each line, in the pin map's table order.
constexpr char kCodes[] = {'V', 'R', 'E', 'D', 'C', 'S'};
// Each table entry needs its own code; a count mismatch stops the build.
static_assert(std::size(kCodes) == std::size(kModuleLineTable));

char* putText(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// Digits come out least significant first and are written out reversed, so 1234 gives "#1234\n". A
// uint64_t has at most 20 decimal digits, which is why `digits` holds 20.
char* putTime(char* p, std::uint64_t t) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + t % 10);
        t /= 10;
    } while (t != 0);
    *p++ = '#';
    while (n > 0) *p++ = digits[--n];
    *p++ = '\n';
    return p;
}

// The lines of `which` at their levels in `levels`, one a line.
char* putLevels(char* p, std::uint8_t levels, std::uint8_t which) {
    for (std::size_t i = 0; i < std::size(kModuleLineTable); ++i) {
        const std::uint8_t mask = kModuleLineTable[i].mask;
        if ((which & mask) == 0) continue;
        *p++ = (levels & mask) != 0 ? '1' : '0';
        *p++ = kCodes[i];
        *p++ = '\n';
    }
    return p;
}

}  // namespace

std::string vcdLinesHeader(std::string_view version, std::string_view comment,
                           std::string_view timescale) {
    std::string header;
    header.append("$version ").append(version).append(" $end\n");
    header.append("$comment ").append(comment).append(" $end\n");
    header.append("$timescale ").append(timescale).append(" $end\n");
    header += "$scope module lcd $end\n";
    for (std::size_t i = 0; i < std::size(kModuleLineTable); ++i)
        header.append("$var wire 1 ").append(1, kCodes[i]).append(" ").append(kModuleLineTable[i].signal).append(" $end\n");
    header += "$upscope $end\n$enddefinitions $end\n";
    return header;
}

char* VcdLineRecords::put(char* out, std::uint64_t time, std::uint8_t levels) {
    char* p = putTime(out, time);
    if (!started_) {
        p = putText(p, "$dumpvars\n");
        p = putLevels(p, levels, pin::kModuleLines);
        p = putText(p, "$end\n");
        started_ = true;
    } else {
        // XOR with the previous levels selects the changed lines: 0x05 after 0x01 gives 0x04, so
        // only the line with mask 0x04 is written. No change writes the time alone.
        p = putLevels(p, levels, static_cast<std::uint8_t>(levels ^ levels_));
    }
    levels_ = levels;
    return p;
}

}  // namespace vitrolux
