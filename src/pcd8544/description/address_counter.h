// The PCD8544's RAM address counter: where each data byte lands and where
// the counter goes next. The RAM is kColumns x kBanks (84 x 6) bytes.
#pragma once

#include <cstdint>

#include "model/picture.h"

namespace vitrolux {

// The counter after a data byte: X first in horizontal addressing, Y first
// in vertical; past the last column or bank it wraps to 0 and moves the
// other on. X 84..127 and Y 6, 7 re-enter the RAM at the next wrap.
constexpr void advanceAddress(std::uint8_t& x, std::uint8_t& y, bool vertical) {
    if (vertical) {
        if (++y >= kBanks) {
            y = 0;
            if (++x >= kColumns) x = 0;
        }
    } else {
        if (++x >= kColumns) {
            x = 0;
            if (++y >= kBanks) y = 0;
        }
    }
}

// Whether the address holds a RAM cell; a byte sent elsewhere is dropped.
constexpr bool addressInRam(std::uint8_t x, std::uint8_t y) { return x < kColumns && y < kBanks; }

}  // namespace vitrolux
