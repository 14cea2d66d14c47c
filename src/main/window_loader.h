// The window, loaded only when the program opens one: the commands never
// load Qt Widgets, nor the window's own code.
#pragma once

#include "cli/command_line.h"

namespace vitrolux {

// Loads the module and runs the window until it closes; returns the exit
// code, or says in one line why the window could not be loaded (exit 2).
int runWindowModule(const CommandLine& options);

}  // namespace vitrolux
