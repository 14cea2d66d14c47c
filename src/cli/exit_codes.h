// The program's exit codes, for the window and every command.
#pragma once

namespace vitrolux {

constexpr int kExitOk = 0;
// A chosen port or device could not be opened, or failed in use.
constexpr int kExitDeviceFailed = 1;
// Bad options, an input that cannot be read, an output that cannot be
// written.
constexpr int kExitUsage = 2;
// The trace was cut short and nothing else went wrong.
constexpr int kExitTraceIncomplete = 3;

}  // namespace vitrolux
