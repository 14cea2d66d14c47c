// Reads the pictures that convert and send take: picture files, listings,
// C arrays and raw frames by our own readers, every other image through
// Qt (QtGui alone: no display needed).
#pragma once

#include <string>
#include <vector>

#include "convert/picture_steps.h"
#include "model/picture.h"

namespace vitrolux {

struct PictureFrame {
    PixelGrid grid{};
    int delayMs = 0;  // an animation's own delay before the next frame; 0 none
};

struct PictureSource {
    std::vector<PictureFrame> frames;  // at least one when there is no error
    std::string error;                 // one line: what cannot be read and why
};

// An image becomes pixels by the window's import rule (over white by
// alpha, dark below half luminance, top left 84 x 48, light outside) when
// the options keep their defaults, otherwise by placement and tone. With
// `allFrames` every frame of an animation, else the first.
PictureSource readPictureFile(const std::string& path, const PictureInputOptions& options,
                              bool allFrames);

// True when the options leave images to the window's import rule.
bool usesImportRule(const PictureInputOptions& options);

}  // namespace vitrolux
