// What `send` does on the link: the module switched on as the window
// switches it on, but showing the caller's pictures instead of the
// greeting.
#pragma once

#include <cstdint>
#include <vector>

#include "lcdlink/workbench.h"
#include "model/picture.h"

namespace vitrolux {

struct SendPlan {
    int contrast = -1;                   // Vop 0..127 after the initialisation; -1 keeps the window's
    int bias = -1;                       // bias system 0..7 after it; -1 keeps the window's
    std::vector<std::uint8_t> commands;  // raw command bytes after that
};

// Supply and reset, the six initialisation commands, then the plan's
// contrast and bias and its raw commands. The port must be open.
void switchOnForPictures(Workbench& bench, const SendPlan& plan);

// The grid becomes the picture and is uploaded as one whole frame.
void showPicture(Workbench& bench, const PixelGrid& grid);

}  // namespace vitrolux
