// The program's options. Parsed before any window opens, so that a mistake
// ends the program with a message and exit code 2.
#pragma once

#include <string>
#include <vector>

namespace vitrolux {

struct CommandLine {
    bool help = false;
    bool listDevices = false;  // --list-devices
    // The device that LPT1 and LPT2 reach: empty for the system's choice,
    // "virtual" for the virtual module, or a device path such as
    // /dev/parport0.
    std::string lpt1;
    std::string lpt2;
    // Value Change Dump of every data-register write, empty for none.
    std::string trace;
    // Set when the arguments are wrong; says what is wrong.
    std::string error;
    // Arguments meant for Qt (-platform, ...), passed on untouched.
    std::vector<std::string> passThrough;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string usageText();

}  // namespace vitrolux
