// From the light of each glass pixel to dark and light cells.
#pragma once

#include "convert/picture_steps.h"
#include "convert/placement.h"
#include "model/picture.h"

namespace vitrolux {

// None: dark where light is below the threshold. Bayer: the ordered
// 4 x 4 or 8 x 8 matrix, centred on the threshold. Floyd-Steinberg and
// Atkinson: error diffusion, left to right, top to bottom, deciding each
// pixel against the threshold. `invert` swaps dark and light at the end.
PixelGrid toneToGrid(const LightImage& light, const ToneOptions& options);

// Swaps dark and light in every cell.
void invertGrid(PixelGrid& grid);

}  // namespace vitrolux
