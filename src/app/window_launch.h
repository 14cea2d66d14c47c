// Starts the window from the module that holds it (vitrolux_window.so,
// beside the program or in ../lib/vitrolux), so that the program itself
// links no widget library.
#pragma once

#include "app/command_line.h"

namespace vitrolux {

// The module's entry point, by this name.
constexpr const char* kWindowEntryName = "vitroluxWindowMain";
using WindowEntry = int (*)(const CommandLine*);

// Loads the module and runs the window; returns the exit code. A module
// that cannot be loaded gives a message and exit code 1.
int runWindow(const CommandLine& options);

}  // namespace vitrolux
