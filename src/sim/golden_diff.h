// Where the simulator's picture and a reference picture differ: the count,
// a picture to look at and the same as text for a test's failure message.
#pragma once

#include <string>

#include "model/rgb_image.h"
#include "sim/golden_file.h"

namespace vitrolux {

// Each pixel as a block of this many pixels square in the diff picture.
constexpr int kDiffScale = 4;

int differingPixels(const DarkDots& actual, const DarkDots& reference);

// Black and white where both agree; red where the simulator's pixel is
// dark and the reference's clear, blue where it is the other way round.
RgbImage diffPicture(const DarkDots& actual, const DarkDots& reference);

// The text form with the differences marked: '+' dark here and clear in
// the reference, '-' clear here and dark in the reference.
std::string diffText(const DarkDots& actual, const DarkDots& reference);

}  // namespace vitrolux
