// The program's commands besides the window, and its command line read
// against them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace vitrolux {

std::span<const CommandEntry> programCommands();

CommandLine parseProgramCommandLine(const std::vector<std::string>& args);
const CommandEntry* findProgramCommand(const std::string& name);
// The window's --help, which lists the commands.
std::string programUsageText();

}  // namespace vitrolux
