// Reference ("golden") pictures for firmware tests: read from a PNG, a PBM
// (P1 or P4) or the text form that `vitrolux convert --to ascii` writes,
// and written back in the form the file's name asks for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/picture.h"

namespace vitrolux {

// The picture row after row, as the simulator gives it: 1 driven dark.
using DarkDots = std::array<std::uint8_t, kCells>;

// The form is told by the file's first bytes, whatever its name. False
// with `error` ("path: reason") for a file that is missing, unreadable or
// not an 84 x 48 picture in one of the three forms.
bool readGolden(const std::string& path, DarkDots& out, std::string& error);

// By the name's extension: ".png" a grey PNG, ".pbm" a P4 PBM, anything
// else the text form. Written whole or not at all.
bool writeGolden(const std::string& path, const DarkDots& dots, std::string& error);

// 48 lines of 84 characters, '#' dark and '.' clear, each ending in '\n'.
std::string goldenText(const DarkDots& dots);

}  // namespace vitrolux
