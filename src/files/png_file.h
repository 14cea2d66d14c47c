// The one PNG writer: every command and the window write their pictures
// through it. Pictures whose pixels are all grey are written as grey
// scale, the others as RGB; the pixels read back are the same either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/rgb_image.h"

namespace vitrolux {

// The PNG file's bytes.
std::vector<std::uint8_t> encodePng(const RgbImage& image);

// Written whole or not at all (writeWholeFile). False with `error`
// ("path: reason") when the file cannot be written.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);

}  // namespace vitrolux
