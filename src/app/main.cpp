// The program: the window, or a command that runs without one. This file
// and the commands link no widget library; the window is a module loaded
// only when it is wanted (app/window_launch.h).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/window_launch.h"
#include "cli/exit_codes.h"
#include "cli/library_messages_qt.h"
#include "devices/device_registry.h"
#include "devices/hardware/real_hardware.h"

int main(int argc, char** argv) {
    using namespace vitrolux;
    installHardware(realHardware());
    const CommandLine options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(options.helpText.c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        const std::string who = options.command.empty() ? "vitrolux" : "vitrolux " + options.command;
        std::fprintf(stderr, "%s: %s\n", who.c_str(), usageErrorLine(options).c_str());
        return kExitUsage;
    }
    if (options.version) {
        std::fputs(versionText().c_str(), stdout);
        return kExitOk;
    }
    if (options.listDevices) {
        std::fputs(listDevicesText().c_str(), stdout);
        return 0;
    }
    if (const CommandEntry* command = findCommand(options.command)) {
        // A file-size limit (ulimit -f) fails the write with EFBIG, which
        // the command reports, instead of killing the program.
        std::signal(SIGXFSZ, SIG_IGN);
        keepLibraryMessages();
        return command->run(options);
    }
    return runWindow(options);
}
