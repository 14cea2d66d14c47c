// The program: the window, or a command that runs without one. Only the
// window creates a QApplication, so the commands need no display.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "image/library_messages.h"
#include "devices/device_registry.h"
#include "devices/hardware/real_hardware.h"
#include "main/command_table.h"
#include "main/window_loader.h"

int main(int argc, char** argv) {
    using namespace vitrolux;
    installHardware(realHardware());
    const CommandLine options = parseProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(options.helpText.c_str(), stdout);
        return kExitOk;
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
        return kExitOk;
    }
    // A trace whose reader goes away (a FIFO, a pipe) fails its write with
    // EPIPE, which send and the window handle as a trace that cannot be
    // written (every line low, exit code 3), instead of a SIGPIPE killing
    // the program with the module left on.
    if (!options.trace.empty()) std::signal(SIGPIPE, SIG_IGN);
    if (const CommandEntry* command = findProgramCommand(options.command)) {
        // A file-size limit (ulimit -f) fails the write with EFBIG, which
        // the command reports, instead of killing the program.
        std::signal(SIGXFSZ, SIG_IGN);
        keepLibraryMessages();
        return command->run(options);
    }
    return runWindowModule(options);
}
