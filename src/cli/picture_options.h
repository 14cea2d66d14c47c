// The command-line options that say how an input becomes pixels, shared
// by convert and send, and the small value checks behind them.
#pragma once

#include <CLI/CLI.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace vitrolux {

void addPictureOptions(CLI::App& command, PictureInputOptions& picture);

// The names of the byte layouts, as --layout and --in-layout take them.
extern const std::initializer_list<const char*> kLayoutNames;

// A check that the value is one of `names`, with a message that lists them.
CLI::Validator oneOf(std::initializer_list<const char*> names);

// A check that the value is a number (`whole`: in digits) from `low` to
// `high`, with a message that gives the value and the bounds as a person
// writes them.
// Applied with ->transform(), as it writes the value back in plain decimal.
CLI::Validator inRange(double low, double high, bool whole = false);

// `value` checked as a decimal number ([+-]digits[.digits]) and written
// without leading zeros, so that 010 is ten; an error text, or empty.
std::string asDecimal(std::string& value);

// Whether `path` is read as an image (by Qt), not as one of our own
// formats, given --from.
bool isImageInput(const std::string& path, const PictureInputOptions& picture);

// Refuses picture options that no input takes: --in-layout without a C
// array or .bin, placement and tone without an image. (--invert applies
// to every input.)
void checkInputOptions(const CLI::App& command, const std::vector<std::string>& inputs,
                       const PictureInputOptions& picture);
// Pictures drawn larger: each module pixel as a square this many pixels
// wide, the same rule for every command.
constexpr int kMaxScale = 64;
void addScaleOption(CLI::App& command, int& scale, const std::string& what);

// A usage error found after the options were read: one line.
[[noreturn]] void usageError(const std::string& what);

}  // namespace vitrolux
