// The program's exit codes, one meaning each, for the window and every
// command alike.
#pragma once

namespace vitrolux {

constexpr int kExitOk = 0;
// A chosen device could not be opened or failed while in use; with
// replay --strict, a capture that breaks the data sheet's rules.
constexpr int kExitFailed = 1;
// Bad options, an input that cannot be read or an output that cannot be
// written: nothing was done.
constexpr int kExitUsage = 2;
// The line trace could not be written to the end.
constexpr int kExitTraceIncomplete = 3;

}  // namespace vitrolux
