// `vitrolux replay CAPTURE [options]`: a capture replayed without a window.
#pragma once

#include "cli/command_line.h"

namespace CLI {
class App;
}

namespace vitrolux {

void addReplayOptions(CLI::App& command, CommandLine& into);

// Exit codes: 0 decoded, 1 findings with --strict, 2 an unreadable capture
// or option values that cannot be used (one line on standard error).
int runReplay(const CommandLine& options);

}  // namespace vitrolux
