// The command-line options that say how an input becomes pixels, shared
// by convert and send, and the small value checks behind them.
#pragma once

#include <CLI/CLI.hpp>
#include <initializer_list>
#include <string>

#include "cli/command_line.h"

namespace vitrolux {

void addPictureOptions(CLI::App& command, PictureInputOptions& picture);

// A check that the value is one of `names`, with a message that lists them.
CLI::Validator oneOf(std::initializer_list<const char*> names);

// Pictures drawn larger: each module pixel as a square this many pixels
// wide, the same rule for every command.
constexpr int kMaxScale = 64;
void addScaleOption(CLI::App& command, int& scale, const std::string& what);

// A usage error found after the options were read: one line.
[[noreturn]] void usageError(const std::string& what);

}  // namespace vitrolux
