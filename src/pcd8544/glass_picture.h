// What a module shows, as a picture: the one rendering (renderGlass) through
// the one palette (glass_colour.h) that the window draws with too, so the
// same state gives the same pixels in every command and in the window.
#pragma once

#include <cstdint>
#include <span>

#include "model/rgb_image.h"
#include "pcd8544/lcd_glass.h"

namespace vitrolux {

// A module's state as far as its picture goes.
struct ModuleState {
    bool supplied = false;
    bool defined = false;  // registers known: reset since supply-on
    Pcd8544Registers registers;
    LcdRam ram{};
};

// The glass's darkness in the glass's colours.
RgbImage glassColours(const GlassImage& glass);

// The glass of a module in this state, on a liquid of threshold `vth`.
RgbImage glassPicture(const ModuleState& state, double vth = glass::kVth);

// Black where `driven` is not 0, white elsewhere.
RgbImage drivenColours(const GlassImage& driven);

// As the controller drives the display: black where a pixel is driven on,
// white elsewhere; nothing without supply or in power-down, then by display
// mode (blank, normal, all on, inverse).
RgbImage drivenPicture(const ModuleState& state);

// Black where the RAM has a bit set, white elsewhere, whatever the
// registers say.
RgbImage ramPicture(const LcdRam& ram);

// A module after supply, reset and `commands`, its RAM holding `ram`.
ModuleState stateAfter(std::span<const std::uint8_t> commands, const LcdRam& ram);

}  // namespace vitrolux
