// vitrolux send --check DEVICE: the bring-up of a module. Switched on as
// send switches it on, it shows all pixels dark, all clear and a checker,
// each with words on standard output that say what to look for, then
// sweeps Vop at each bias with the numbers of each position; or, with
// --keep, shows the checker at the chosen Vop and bias and keeps them for
// the device.
#pragma once

#include <functional>
#include <string>

#include "cli/command_line.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

struct CheckRig {
    std::function<void(int ms)> pause;  // returns early once stopped
    std::function<bool()> stopped;      // a signal came, or the output closed
    std::string keptFile;               // where --keep writes; empty: nowhere
};

// Runs on the open port; the caller switches the module off afterwards.
// kExitOk, or the exit code with its line said on standard error.
int runBringUp(Workbench& bench, const SendOptions& options, const std::string& device,
               const CheckRig& rig);

// A line of the bring-up on standard output, flushed at once so that a
// pipe sees each step as it comes; false once the output is closed.
bool sayStep(const std::string& line);

// "Vop 54 (VLCD 6.30 V)", "bias 1/8 (BS 3)", and both joined by a comma.
std::string vopWords(std::uint8_t vop);
std::string biasWords(std::uint8_t bs);
std::string settingWords(std::uint8_t vop, std::uint8_t bs);

}  // namespace vitrolux
