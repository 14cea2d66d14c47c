// The picture in the small bitmap formats that need no image library:
// PBM (P4), XBM and text art. Dark pixels are the formats' black.
#pragma once

#include <string>

#include "model/picture.h"

namespace vitrolux {

// "P4\n84 48\n" then 48 rows of 11 bytes, leftmost pixel in bit 7.
std::string pbmBytes(const PixelGrid& grid);

// NAME_width, NAME_height and NAME_bits, leftmost pixel in bit 0;
// `progmem` makes the bits const and PROGMEM, kept in an AVR's flash.
std::string xbmText(const PixelGrid& grid, const std::string& name, bool progmem = false);

// 48 lines of 84 characters: '#' dark, '.' light.
std::string asciiArt(const PixelGrid& grid);

}  // namespace vitrolux
