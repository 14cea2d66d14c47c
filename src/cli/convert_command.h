// vitrolux convert INPUT OUTPUT: a picture into what firmware needs.
#pragma once

#include "cli/command_line.h"

namespace vitrolux {

void addConvertOptions(CLI::App& command, CommandLine& into);
int runConvert(const CommandLine& options);

}  // namespace vitrolux
