// The program's command line: the window's options, or one of the commands
// that run without a window (convert, send). Parsed before anything else,
// so that a mistake ends the program with one line and exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/frame_layout.h"
#include "convert/picture_steps.h"
#include "pcd8544/lcd_glass.h"
#include "cli/replay_options.h"

namespace CLI {
class App;
}

namespace vitrolux {

struct ConvertOptions {
    std::vector<std::string> files;  // INPUT... OUTPUT
    FrameSize size;                  // --size: the frame written, the picture's top left
    std::string to;                  // the output's kind when its extension does not say it
    Layout layout = Layout::Pcd8544;  // byte order of a C array or .bin written
    std::string name;                // the C array's name
    bool progmem = false;
    int scale = 1;  // PNG: screen pixels a module pixel
    bool glass = false;
    double vth = glass::kVth;  // --glass PRESET: the liquid's threshold
};

struct SendOptions {
    std::vector<std::string> inputs;
    int contrast = -1;  // Vop 0..127, -1 for the kept one or the window's
    int bias = -1;      // bias system 0..7, -1 for the kept one or the window's
    std::vector<std::uint8_t> commands;
    int intervalMs = -1;  // -1: a GIF's own delays, or 1000
    bool loop = false;
    bool off = false;
    bool hold = false;  // keep the lines until SIGINT or SIGTERM, then as --off
    std::string png;  // the virtual glass at the end
    int scale = 1;
    bool glass = false;        // --glass PRESET given
    double vth = glass::kVth;  // its liquid's threshold
    // --check DEVICE: the bring-up on that device instead of pictures.
    std::string check;
    int stepMs = 3000;  // how long each step is shown
    std::string keep;   // "VOP,BS" to keep for the device, empty for none
};

// `vitrolux avr`: the firmware, its chip and clock, which pin drives which
// line, how long to run; the outputs are replay's.
struct AvrOptions {
    std::string firmware;
    std::string mcu;
    std::string clock;
    std::string pins;  // "SCLK=PB5,SDIN=PB3,..."
    std::string vdd;   // a pin, or empty: supplied from the start
    std::string runFor = "2s";
    std::string trace;  // a VCD of the lines as the module saw them
    ReplayOptions out;
};

struct CommandLine {
    // The chosen command's name; empty for the window.
    std::string command;
    bool help = false;
    std::string helpText;  // the chosen command's --help
    bool listDevices = false;  // --list-devices
    bool version = false;      // --version
    // The device that LPT1 and LPT2 reach: empty for the system's choice,
    // "virtual" for the virtual module, or a device path such as
    // /dev/parport0.
    std::string lpt1;
    std::string lpt2;
    // Value Change Dump of every data-register write, empty for none.
    std::string trace;
    // A capture to play in a module window instead of the bench.
    std::string replayWindow;
    // Set when the arguments are wrong; says what is wrong, on one line.
    std::string error;
    // Arguments meant for Qt (-platform, ...), passed on untouched.
    std::vector<std::string> passThrough;

    PictureInputOptions picture;
    ConvertOptions convert;
    SendOptions send;
    ReplayOptions replay;
    AvrOptions avr;
};

// A command of the program besides the window: adding one is one entry in
// the program's table (main/command_table.cpp).
struct CommandEntry {
    const char* name;
    const char* summary;
    // Declares the command's options, bound to fields of `into`.
    void (*addOptions)(CLI::App& command, CommandLine& into);
    // Runs the parsed command; returns the exit code.
    int (*run)(const CommandLine& options);
};

const CommandEntry* findCommand(const std::string& name, std::span<const CommandEntry> commands);

// The window's options and the given commands, each with its own options.
CommandLine parseCommandLine(const std::vector<std::string>& args,
                             std::span<const CommandEntry> commands);

// The window's --help.
std::string usageText(std::span<const CommandEntry> commands);

// --version: the program's version and the device kinds built in.
std::string versionText();

// The one line that a usage error prints, without the program's name:
// what is wrong, then where the help is.
std::string usageErrorLine(const CommandLine& cl);

}  // namespace vitrolux
