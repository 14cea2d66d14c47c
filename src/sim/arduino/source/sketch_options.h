// The sketch program's command line: which pins reach the module, how long
// to run, and what to write.
#pragma once

#include <stdint.h>

#include <string>

#include <vitrolux_board.h>

struct SketchOptions {
    VitroluxWiring wiring;
    uint64_t runNs = 2000000000u;  // --for, simulated
    std::string png, frames, trace;
    bool glass = false, log = false, strict = false;
};

// Empty when the arguments are good, else the one line that says what is
// wrong; `help` set for --help.
std::string readSketchOptions(int argc, char** argv, SketchOptions& options, bool& help);
void printSketchHelp(const char* program);
