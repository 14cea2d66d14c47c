// The program's commands besides the window. A new command is one entry.
#include "app/command_line.h"

namespace vitrolux {

namespace {

constexpr CommandEntry kCommands[] = {
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

std::span<const CommandEntry> commandTable() {
    return std::span<const CommandEntry>(kCommands).first(0);
}

}  // namespace vitrolux
