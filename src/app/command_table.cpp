// The program's commands besides the window. A new command is one entry.
#include "app/command_line.h"
#include "cli/convert_command.h"
#include "cli/replay_command.h"
#include "cli/send_command.h"

namespace vitrolux {

namespace {

constexpr CommandEntry kCommands[] = {
    {"convert", "turn a picture into what PCD8544 firmware needs, or back", addConvertOptions,
     runConvert},
    {"send", "show pictures on a module, with no window", addSendOptions, runSend},
    {"replay", "replay a logic-analyser capture: picture, events, faults",
     addReplayOptions, runReplay},
};

}  // namespace

std::span<const CommandEntry> commandTable() { return kCommands; }

}  // namespace vitrolux
