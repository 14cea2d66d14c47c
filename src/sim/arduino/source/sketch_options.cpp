/*
 * Turns the command line into SketchOptions and prints the usage text. readSketchOptions reads the
 * arguments once, in order, and stops at the first problem, returning its message; an empty string
 * means every argument was accepted, and -h or --help stops the reading at once. A --pins list is
 * checked whole in a scratch wiring before it replaces the options' wiring, and --for goes through
 * readDuration into runNs. --pins must appear at least once; for any option given twice, the last
 * one wins.
 */
#include "sketch_options.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// "13", "D13" or "A0" (pin 14 on an Uno) to a pin number; -1 if none.
int pinNumber(const std::string& text) {
    // A D prefix is dropped and an A prefix adds 14, so "A0" is 14 and "A5" is 19. Only one to
    // three digits with no sign are accepted, and a pin above 255 is refused: "D300" gives -1.
    std::string digits = text;
    int offset = 0;
    if (!text.empty() && (text[0] == 'D' || text[0] == 'd')) digits = text.substr(1);
    if (!text.empty() && (text[0] == 'A' || text[0] == 'a')) {
        digits = text.substr(1);
        offset = 14;
    }
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int pin = atoi(digits.c_str()) + offset;
    return pin <= 255 ? pin : -1;
}

std::string readPins(const std::string& list, VitroluxWiring& w) {
    // Every slot starts at -1, so a line named twice is caught in the loop and a missing one after
    // it.
    VitroluxWiring read{-1, -1, -1, -1, -1, -1};
    size_t from = 0;
    // Each comma-separated item must be LINE=PIN: an empty list or a trailing comma leaves an
    // empty item, which has no '=' and is refused.
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(from, comma - from);
        const size_t eq = item.find('=');
        if (eq == std::string::npos) return "--pins " + list + ": '" + item + "' is not LINE=PIN";
        std::string line = item.substr(0, eq);
        // Line names are uppercased, so "sclk=13" is accepted.
        for (char& c : line) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        const int pin = pinNumber(item.substr(eq + 1));
        if (pin < 0) return "--pins " + list + ": '" + item.substr(eq + 1) + "' is not a pin number such as 13, D13 or A0";
        int* slot = line == "SCLK"   ? &read.sclk
                    : line == "SDIN" ? &read.sdin
                    : line == "DC"   ? &read.dc
                    : line == "SCE"  ? &read.sce
                    : line == "RES"  ? &read.res
                    : line == "VDD"  ? &read.vdd
                                     : nullptr;
        if (slot == nullptr) return "--pins " + list + ": unknown line '" + line + "' (SCLK, SDIN, DC, SCE, RES, VDD)";
        if (*slot >= 0) return "--pins " + list + ": " + line + " named twice";
        *slot = pin;
        from = comma + 1;
    }
    // VDD is not among these: left at -1, the module is supplied from the start.
    const struct {
        const char* name;
        int pin;
    } needed[] = {{"SCLK", read.sclk}, {"SDIN", read.sdin}, {"DC", read.dc}, {"SCE", read.sce}, {"RES", read.res}};
    for (const auto& n : needed)
        if (n.pin < 0) return "--pins " + list + ": " + n.name + " missing (SCLK, SDIN, DC, SCE and RES are needed)";
    // No two lines may share a pin, VDD included when given; lines left at -1 are skipped.
    const int pins[] = {read.sclk, read.sdin, read.dc, read.sce, read.res, read.vdd};
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            if (pins[i] >= 0 && pins[i] == pins[j])
                return "--pins " + list + ": pin " + std::to_string(pins[i]) + " wired to two lines";
    // The wiring is replaced only on success, so a refused --pins leaves it as it was.
    w = read;
    return "";
}

// "2s", "500ms", "100us", "250ns"; a bare number is seconds.
bool readDuration(const std::string& text, uint64_t& ns) {
    // The whole rest after the number must be one of these suffixes: "1.5ms" gives 1500000 ns,
    // while "2 s" or "2S" is refused.
    static const struct {
        const char* suffix;
        double ns;
    } kUnits[] = {{"ms", 1e6}, {"us", 1e3}, {"ns", 1.0}, {"s", 1e9}};
    char* end = nullptr;
    const double value = strtod(text.c_str(), &end);
    // A zero, negative or NaN value is refused, as is text with no number in front.
    if (end == text.c_str() || !(value > 0.0)) return false;
    double scale = 1e9;
    if (*end != '\0') {
        bool known = false;
        for (const auto& u : kUnits)
            if (strcmp(end, u.suffix) == 0) {
                scale = u.ns;
                known = true;
            }
        if (!known) return false;
    }
    const double total = value * scale;
    // The result is truncated to whole nanoseconds, and anything under 1 ns is refused: "1.5ns"
    // gives 1, "0.5ns" is refused.
    if (total < 1.0 || total > 18000e9) return false;  // within the simulator's five hours
    ns = static_cast<uint64_t>(total);
    return true;
}

}  // namespace

std::string readSketchOptions(int argc, char** argv, SketchOptions& o, bool& help) {
    help = false;
    bool pins = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and moves i past it; false when none is
        // left.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "-h" || arg == "--help") {
            help = true;
            return "";
        } else if (arg == "--pins") {
            if (!value(v)) return "--pins needs LINE=PIN,...";
            const std::string error = readPins(v, o.wiring);
            if (!error.empty()) return error;
            pins = true;
        } else if (arg == "--for") {
            if (!value(v)) return "--for needs a duration such as 500ms";
            if (!readDuration(v, o.runNs)) return "--for " + v + ": not a duration such as 500ms (at most 5 hours)";
        } else if (arg == "--png" || arg == "--frames" || arg == "--trace") {
            // --png, --frames and --trace share one path: each needs a non-empty name.
            std::string& out = arg == "--png" ? o.png : arg == "--frames" ? o.frames : o.trace;
            if (!value(out) || out.empty()) return arg + " needs a file name";
        } else if (arg == "--glass") {
            o.glass = true;
        } else if (arg == "--log") {
            o.log = true;
        } else if (arg == "--strict") {
            o.strict = true;
        } else {
            return "unknown option " + arg;
        }
    }
    // The wiring has no usable default, so running without --pins is refused.
    if (!pins) return "--pins LINE=PIN,... is needed (SCLK, SDIN, DC, SCE and RES)";
    return "";
}

void printSketchHelp(const char* program) {
    printf("Runs an Arduino sketch on the PC with a simulated PCD8544 module (Nokia 5110)\n"
           "on its pins: setup(), then loop() until the simulated time is up. Each call\n"
           "of the core costs about what it takes on an Uno at 16 MHz.\n"
           "Usage: %s --pins LINE=PIN,... [options]\n"
           "\n"
           "  --pins LINE=PIN,...  the sketch's pin for each module line: SCLK, SDIN, DC,\n"
           "                       SCE and RES, and VDD if a pin supplies the module (else\n"
           "                       it is on from the start); 13, D13 or A0\n"
           "  --for TIME           simulated time to run (2s, 500ms, 100us; default 2s)\n"
           "  --png FILE           write the picture at the end\n"
           "  --glass              pictures as the glass shows them at the sketch's Vop\n"
           "                       and bias instead of black on white\n"
           "  --frames DIR         write the frames the display showed into DIR: a PNG\n"
           "                       where the picture changed, and frames.txt\n"
           "  --log                print the controller log (the newest 2000 events)\n"
           "  --trace FILE.vcd     write the module's lines as a Value Change Dump\n"
           "  --strict             exit with 1 when the sketch breaks any rule of the\n"
           "                       data sheet\n"
           "  -h, --help           show this help\n"
           "\n"
           "Standard output: the controller log (--log), the counts of bytes, frames and\n"
           "resets, the final state, the findings and notes. What the sketch prints on\n"
           "Serial goes to standard error. Ctrl+C, SIGTERM or a closed pipe end the run\n"
           "where it is: the outputs up to there, then 128 + the signal.\n"
           "Exit codes: 0 run, 1 findings with --strict, 2 bad options or an output that\n"
           "cannot be written, 3 the trace could not be written.\n",
           program);
}
