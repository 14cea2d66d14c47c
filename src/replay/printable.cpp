/*
 * Makes text printable in a terminal: printable ASCII and well-formed UTF-8 sequences pass
 * through, and every other byte becomes \xNN.
 */
#include "replay/printable.h"

#include <cstdio>

namespace vitrolux {

namespace {

// The length of the UTF-8 sequence at text[i], 0 when there is none.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Lead bytes F0..F4 take 4 bytes, E0..EF take 3 and C2..DF take 2, and every following byte
    // must be 10xxxxxx; C3 A9 passes as one character.
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (n == 0 || c >= 0xF5 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    // C1 controls (U+0080..U+009F) drive terminals too.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += text[i++];
            continue;
        }
        if (const std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0; n != 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        // A rejected sequence escapes only its first byte, so C2 85 becomes \xC2 then \x85.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
        ++i;
    }
    return out;
}

}  // namespace vitrolux
