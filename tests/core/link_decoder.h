// Reads data-register writes back the way the PCD8544 sees them: while SCE
// is low each rising SCLK edge shifts in SDIN, most significant bit first,
// and the eighth edge completes a byte whose kind D/C gives at that edge.
// SCE going high drops a half-shifted byte.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "lcdlink/byte_link.h"
#include "lcdlink/line_driver.h"
#include "model/picture.h"

namespace vitrolux::testing {

struct LinkByte {
    std::uint8_t value;
    bool data;  // D/C high
    bool operator==(const LinkByte&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LinkByte& b) {
    return os << (b.data ? "data 0x" : "cmd 0x") << std::hex << int(b.value) << std::dec;
}

inline LinkByte Cmd(std::uint8_t v) { return {v, false}; }
inline LinkByte Data(std::uint8_t v) { return {v, true}; }

inline std::vector<LinkByte> decodeLink(const std::vector<std::uint8_t>& writes,
                                        std::uint8_t before = 0) {
    std::vector<LinkByte> bytes;
    std::uint8_t prev = before;
    int bits = 0;
    std::uint8_t shift = 0;
    for (std::uint8_t now : writes) {
        if (now & pin::SCE) {
            bits = 0;
            shift = 0;
        } else if ((now & pin::SCLK) && !(prev & pin::SCLK)) {
            shift = static_cast<std::uint8_t>((shift << 1) | ((now & pin::SDIN) ? 1 : 0));
            if (++bits == 8) {
                bytes.push_back({shift, (now & pin::DC) != 0});
                bits = 0;
                shift = 0;
            }
        }
        prev = now;
    }
    return bytes;
}

// The 516 bytes that a frame of `ram` must put on the link.
inline std::vector<LinkByte> expectedFrame(const LcdRam& ram) {
    std::vector<LinkByte> frame;
    for (int bank = 0; bank < kBanks; ++bank) {
        frame.push_back(Cmd(0x80));
        frame.push_back(Cmd(static_cast<std::uint8_t>(0x40 + bank)));
        for (int x = 0; x < kColumns; ++x) frame.push_back(Data(ram[bank * kColumns + x]));
    }
    return frame;
}

}  // namespace vitrolux::testing
