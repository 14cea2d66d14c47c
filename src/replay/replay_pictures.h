// A moment of a replayed capture as a picture.
#pragma once

#include "pcd8544/lcd_glass.h"
#include "replay/capture_replay.h"
#include "replay/png_writer.h"

namespace vitrolux {

// As the controller drives the display: black where a pixel is driven on,
// white elsewhere; nothing without supply or in power-down, then by display
// mode (blank, normal, all on, inverse).
GreyImage drivenPicture(const ModuleSnapshot& s);

// As the glass shows it at the registers' Vop and bias: darkness as grey.
GreyImage glassPicture(const GlassImage& glass);
GreyImage glassPicture(const ModuleSnapshot& s);

}  // namespace vitrolux
