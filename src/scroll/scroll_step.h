// One step of the timed scroll: the picture rotates by one pixel, and the
// line that leaves one edge comes back in at the opposite edge.
#pragma once

#include <cstdint>
#include <optional>

#include "model/picture.h"

namespace vitrolux {

// Scroll_Dir codes.
constexpr std::uint8_t kScrollRight = 0;  // column 83 comes back as column 0
constexpr std::uint8_t kScrollLeft = 1;   // column 0 comes back as column 83
constexpr std::uint8_t kScrollUp = 2;     // row 0 comes back as row 47
constexpr std::uint8_t kScrollDown = 3;   // row 47 comes back as row 0

// Rotates the grid one pixel in direction `scrollDir`, copying whole cell
// values. Any other code leaves the grid as it is.
void Scroll_Step(PixelGrid& grid, std::uint8_t scrollDir);

// The direction that a joystick cell selects when it is pressed: "F" right,
// "D" left, "B" up, "H" down. Released cells (lower case), corners and the
// centre select none.
std::optional<std::uint8_t> scrollDirForButton(char letter);

}  // namespace vitrolux
