// The window, loaded only when the program opens one: the commands never
// load Qt Widgets, nor the window's own code.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace vitrolux {

// The places the window's module is looked for, in order, from the folder
// the program itself is in: beside it (the build folder), then the
// install's library folder.
std::vector<std::string> windowModuleCandidates(const std::string& programFolder);

// Loads the module and runs the window until it closes; returns the exit
// code, or says in one line why the window could not be loaded (exit 2).
int runWindowModule(const CommandLine& options);

}  // namespace vitrolux
