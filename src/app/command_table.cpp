// The program's commands besides the window. A new command is one entry.
#include "app/command_line.h"
#include "cli/replay_command.h"

namespace vitrolux {

namespace {

constexpr CommandEntry kCommands[] = {
    {"replay", "replay a logic-analyser capture of the module's lines: picture, events, faults",
     addReplayOptions, runReplay},
};

}  // namespace

std::span<const CommandEntry> commandTable() {
    return kCommands;
}

}  // namespace vitrolux
