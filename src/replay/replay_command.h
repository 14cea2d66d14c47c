// `vitrolux replay CAPTURE [options]`: a capture replayed without a window.
#pragma once

#include <string>

namespace vitrolux {

// argv[0] is "replay". Exit codes: 0 decoded, 1 findings with --strict,
// 2 unreadable input or bad options.
int runReplay(int argc, char** argv);

// The text of `vitrolux replay --help`.
std::string replayUsageText();

}  // namespace vitrolux
