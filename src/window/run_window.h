// The window: the bench, or with --replay a capture in a module window.
#pragma once

#include "cli/command_line.h"

namespace vitrolux {

// Runs the window until it closes; returns the exit code.
int runWindow(const CommandLine& options);

}  // namespace vitrolux
