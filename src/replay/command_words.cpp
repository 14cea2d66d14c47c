/*
 * Turns one command byte of the display controller into words. The caller's `extended` flag picks
 * between the basic and extended meanings, while NOP and function set read the same in both. A
 * byte that no pattern matches is reported as a reserved command of its set.
 */
#include "replay/command_words.h"

#include <cstdio>

namespace vitrolux {

namespace {

// Every pattern takes up to three ints, so unused trailing arguments are passed as 0 and ignored
// by snprintf.
std::string format(const char* pattern, int a, int b = 0, int c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

std::string commandWords(std::uint8_t b, bool extended) {
    if (b == 0x00) return "NOP";
    if ((b & 0xF8) == 0x20) return format("Function set PD=%d V=%d H=%d", (b >> 2) & 1, (b >> 1) & 1, b & 1);
    if (!extended) {
        if ((b & 0x80) != 0) return format("Set X address %d", b & 0x7F);
        if ((b & 0xF8) == 0x40) return format("Set Y address %d", b & 0x07);
        if ((b & 0xF8) == 0x08) {
            static const char* const kModes[] = {"blank", "all on", "normal", "inverse"};
            const int d = (b >> 2) & 1, e = b & 1;
            if ((b & 0x02) != 0) return format("Display control with DB1=1 0x%02X ignored", b);
            // For example, 0x0C has D=1 and E=0, so it selects kModes[2], "normal".
            return std::string("Display control D=") + char('0' + d) + " E=" + char('0' + e) + " " +
                   kModes[d * 2 + e];
        }
    } else {
        if ((b & 0x80) != 0) return format("Set Vop %d", b & 0x7F);
        if ((b & 0xF8) == 0x10) return format("Bias system BS=%d", b & 0x07);
        if ((b & 0xFC) == 0x04) return format("Temperature control TC=%d", b & 0x03);
    }
    return format(extended ? "Reserved command 0x%02X in extended set ignored"
                           : "Reserved command 0x%02X in basic set ignored",
                  b);
}

}  // namespace vitrolux
