// `vitrolux avr FIRMWARE --mcu MCU --clock HZ --pins LINE=PIN,...`: a
// compiled AVR firmware run on the simulated chip with the module on its
// pins, judged as a capture is.
#pragma once

#include "cli/command_line.h"

namespace CLI {
class App;
}

namespace vitrolux {

void addAvrOptions(CLI::App& command, CommandLine& into);

// Exit codes: 0 ran, 1 findings (or a crash) with --strict, 2 a firmware,
// chip, wiring or option that cannot be used, or a build without libsimavr;
// 128 + the signal after Ctrl+C, SIGTERM, SIGHUP or a closed pipe (the
// outputs written up to there).
int runAvr(const CommandLine& options);

}  // namespace vitrolux
