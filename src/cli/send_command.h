// vitrolux send INPUT...: pictures shown on a module, with no window.
#pragma once

#include "app/command_line.h"

namespace vitrolux {

void addSendOptions(CLI::App& command, CommandLine& into);
int runSend(const CommandLine& options);

}  // namespace vitrolux
