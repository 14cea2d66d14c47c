// The program's commands besides the window. A new command is one entry.
#include "main/command_table.h"

#include "cli/avr_command.h"
#include "cli/convert_command.h"
#include "cli/replay_command.h"
#include "cli/send_command.h"

namespace vitrolux {

namespace {

// Each entry gives the command's name, a one-line description for the usage text, a function that
// adds its options and the function that runs it.
constexpr CommandEntry kCommands[] = {
    {"convert", "turn a picture into what PCD8544 firmware needs, or back", addConvertOptions,
     runConvert},
    {"send", "show pictures on a module, with no window", addSendOptions, runSend},
    {"replay", "replay a logic-analyser capture: picture, events, faults",
     addReplayOptions, runReplay},
    {"avr", "run compiled AVR firmware with the module on its pins", addAvrOptions,
     runAvr},
};

}  // namespace

std::span<const CommandEntry> programCommands() { return kCommands; }

// Every helper hands this single table to the generic parser, lookup or usage builder, so an entry
// added above reaches all four of them.
CommandLine parseProgramCommandLine(const std::vector<std::string>& args) {
    return parseCommandLine(args, kCommands);
}

const CommandEntry* findProgramCommand(const std::string& name) { return findCommand(name, kCommands); }

std::string programUsageText() { return usageText(kCommands); }

}  // namespace vitrolux
