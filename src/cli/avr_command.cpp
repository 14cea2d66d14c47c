/*
 * Registers the avr command's options and runs the command. The options are checked and turned
 * into run settings, the wiring is parsed against the chip, and the replay and its outputs are
 * opened. The simulated chip then feeds its line changes through TraceTee to the replay and, with
 * --trace, into a VCD text. After the run the replay is finished, the outputs and trace are
 * written, a summary is printed, and the exit code is taken from the judgement. Without libsimavr
 * the command still exists but only reports that it cannot run.
 */
#include "cli/avr_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "avr/avr_wiring.h"
#include "cli/exit_codes.h"
#include "cli/replay_output.h"
#include "cli/replay_stop.h"
#include "files/replacing_file.h"
#include "lcdlink/vcd_lines.h"
#include "replay/capture_replay.h"
#include "replay/printable.h"
#include "replay/time_text.h"
#ifdef VITROLUX_HAVE_SIMAVR
#include "avr/avr_machine.h"
#endif

namespace vitrolux {

void addAvrOptions(CLI::App& app, CommandLine& into) {
    AvrOptions& a = into.avr;
    // The empty type name makes the help formatter show this positional without a value label.
    app.add_option("FIRMWARE", a.firmware, "the compiled firmware: an ELF file, or Intel HEX (.hex)")
        ->type_name("")
        ->required();
    app.add_option("--mcu", a.mcu,
                   "the chip, as avr-gcc's -mmcu names it (atmega328p,\n"
                   "atmega2560, ...); an ELF that carries simavr's .mmcu\n"
                   "section may leave it out")
        ->type_name("MCU");
    app.add_option("--clock", a.clock, "the CPU clock in Hz (16000000, 16MHz, 8M)")->type_name("HZ");
    app.add_option("--pins", a.pins,
                   "the pin each line hangs on: SCLK, SDIN, DC, SCE, RES\n"
                   "(and VDD), as port pins (PB5) or board pins (D13, A0\n"
                   "on an Uno, Nano, Mega, Leonardo or Micro)")
        ->type_name("LINE=PIN,...")
        ->required();
    app.add_option("--vdd", a.vdd, "the pin that supplies the module (default: supplied\nfrom the start)")
        ->type_name("PIN");
    app.add_option("--for", a.runFor, "how long to run, in simulated time (default 2s)")->type_name("TIME");
    app.add_option("--trace", a.trace, "write the lines as the module saw them as a VCD")->type_name("FILE.vcd");
    addReplayOutputOptions(app, a.out, "firmware");
    app.footer(
        "The firmware runs on libsimavr cycle by cycle: every pin change at its\n"
        "cycle; the SPI unit's bytes as SCK and MOSI edges at the rate, mode and\n"
        "bit order that SPCR and SPSR set (SPIF comes when the eighth bit is out).\n"
        "A pin still an input drives nothing: RES and SCE read high, the other\n"
        "lines low. The module is judged as `vitrolux replay` judges a capture,\n"
        "from the first cycle: the time the firmware takes to reset the module is\n"
        "the firmware's.\n"
        "The run ends at --for, or earlier when the firmware stops for good (sleep\n"
        "or an endless loop with interrupts off) or crashes (said in the summary).\n"
        "Exit codes: 0 ran, 1 findings or a crash with --strict, 2 a firmware,\n"
        "chip, wiring or option that cannot be used, or a build without libsimavr;\n"
        "after Ctrl+C, SIGTERM, SIGHUP or a closed pipe the outputs up to there,\n"
        "then 128 + the signal.\n"
        "For example (one command):\n"
        "  vitrolux avr fw.elf --mcu atmega328p --clock 16MHz --for 3s --strict\n"
        "    --pins SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1 --png out.png\n");
}

namespace {

// Every refusal goes through here, so each one prints a single prefixed line to stderr and returns
// the usage exit code.
int fail(const std::string& why) {
    std::fprintf(stderr, "vitrolux avr: %s\n", why.c_str());
    return kExitUsage;
}

}  // namespace

#ifdef VITROLUX_HAVE_SIMAVR

namespace {

// "16000000", "16MHz", "16M", "8000k"; 0 when it is none.
std::uint32_t parseClock(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod must consume at least one character and give a positive number; NaN fails too, since
    // it is not greater than 0.
    if (end == text.c_str() || !(value > 0)) return 0;
    // Whatever follows the number is the unit, case-folded: "16MHz" gives 16 x 1e6 = 16000000,
    // "8000k" gives 8000000, and a bare number or "hz" is taken as Hz.
    std::string unit(end);
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double hz = value;
    if (unit == "m" || unit == "mhz")
        hz *= 1e6;
    else if (unit == "k" || unit == "khz")
        hz *= 1e3;
    else if (!unit.empty() && unit != "hz")
        return 0;
    // The result must lie between 1 kHz and 100 MHz and be whole: "1.5k" passes as 1500, while
    // "0.5" or "1.0000005k" gives 0.
    if (hz < 1000 || hz > 100e6 || hz != static_cast<double>(static_cast<std::uint32_t>(hz))) return 0;
    return static_cast<std::uint32_t>(hz);
}

// Hands the lines on to the replay and, with --trace, keeps them as a VCD
// in picoseconds (a 16 MHz cycle is 62.5 ns).
class TraceTee : public LineSink {
public:
    // The VCD header is built only when a trace is wanted; without --trace, text_ stays empty and
    // nothing is kept.
    TraceTee(LineSink& replay, bool keep) : replay_(replay), keep_(keep) {
        if (keep_) text_ = vcdLinesHeader("Vitrolux avr", "lines as the module received them from the firmware", "1 ps");
    }
    void linesAt(std::uint64_t fs, std::uint8_t lines) override {
        // The replay always gets each change first; the trace only copies it.
        replay_.linesAt(fs, lines);
        if (keep_) put(fs, lines);
    }
    // The end of the run is a time stamp of its own, so that the VCD
    // replays to the same end.
    bool write(const std::string& path, std::uint64_t endFs, std::string& error) {
        put(endFs, records_.levels());
        return writeWholeFile(path, text_, error);
    }

private:
    void put(std::uint64_t fs, std::uint8_t lines) {
        char record[VcdLineRecords::kMaxRecord];
        // Dividing by 1000 turns femtoseconds into the header's picosecond steps: a 16 MHz cycle
        // of 62,500,000 fs becomes 62,500 ps.
        text_.append(record, records_.put(record, fs / 1000, lines));
    }
    LineSink& replay_;
    bool keep_;
    std::string text_;
    VcdLineRecords records_;
};

const char* stopText(AvrStop stop) {
    switch (stop) {
    case AvrStop::TimeReached: return "ran to --for";
    case AvrStop::Stopped: return "stopped for good (sleep or an endless loop with interrupts off)";
    case AvrStop::Crashed: return "crashed (an instruction the chip cannot run, or a jump out of the flash)";
    case AvrStop::Interrupted: return "interrupted by a signal";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

}  // namespace

int runAvr(const CommandLine& options) {
    const AvrOptions& a = options.avr;
    AvrRunSettings run;
    run.firmware = a.firmware;
    run.mcu = a.mcu;
    // Without --clock, clockHz stays 0, which leaves the rate to the ELF; a given clock that
    // parses to 0 is refused.
    if (!a.clock.empty() && (run.clockHz = parseClock(a.clock)) == 0)
        return fail("--clock " + a.clock + ": not a clock from 1 kHz to 100 MHz such as 16000000 or 16MHz");
    // A zero duration is refused, as is one that cannot be parsed.
    if (!parseDuration(a.runFor, run.forFs) || run.forFs == 0)
        return fail("--for " + a.runFor + ": not a duration such as 500ms");
    std::string error;
    // The wiring is parsed with the mcu as typed, so when --mcu is left out, board names such as
    // D13 find no chip and are refused, and only port names work.
    if (!parseAvrWiring(a.pins, a.vdd, a.mcu, run.wiring, error)) return fail(error);
    ReplaySettings settings;
    if (const std::string why = readOutputSettings(a.out, settings); !why.empty()) return fail(why);
    // The run's first cycle is the supply's start: the controller is judged
    // from power-on, never taken as already running.
    settings.start = StartState::Reset;

    // Signals and a closed output end the run where it is, as its end
    // would; what it did is then written as usual.
    const ReplayStop stop;
    ReplayOutput output(a.out);
    // The frame outputs are opened before anything runs, so an unusable output path stops the
    // command before the firmware is loaded.
    if (!output.openFrames()) return fail(output.error);
    CaptureReplay replay(settings, &output);
    // The replay takes its lines from the tee, never from the machine directly.
    TraceTee lines(replay, !a.trace.empty());
    AvrRunResult result;
    AvrMachine::Calls calls;
    // Said as the run starts, so that a long run shows it has begun.
    calls.started = [&run] {
        std::printf("pins: %s\n", avrWiringText(run.wiring).c_str());
        // A failed flush of stdout is reported to ReplayStop as a closed output.
        if (std::fflush(stdout) != 0) ReplayStop::outputClosed();
    };
    calls.stopAsked = [] { return *ReplayStop::flag() != 0; };
    // A false return means nothing ran, so no outputs are written and only the error is reported.
    if (!AvrMachine::run(run, lines, calls, result, error)) return fail(error);
    // The replay is finished at the run's end time before the outputs read it, and the trace is
    // written last with the same end time.
    replay.finish(result.endFs);
    if (const std::string why = output.finish(replay, result.endFs, "run"); !why.empty()) return fail(why);
    if (!a.trace.empty() && !lines.write(a.trace, result.endFs, error)) return fail(error);

    std::printf("firmware: %s, %s at %u Hz, %s, %s\n", printable(a.firmware).c_str(), result.mcu.c_str(), result.clockHz,
                formatTime(result.endFs).c_str(), stopText(result.stop));
    std::printf("spi bytes: %llu\n", static_cast<unsigned long long>(result.spiBytes));
    if (result.spiCollisions != 0)
        std::printf("note: SPDR written %llu times with a byte in transit (first at %s): the SPI unit "
                    "ignores such writes and sets WCOL\n",
                    static_cast<unsigned long long>(result.spiCollisions),
                    formatTime(result.firstCollisionFs).c_str());
    printCounts(replay);
    printJudgement(replay, replay.snapshot(result.endFs), 0);
    const int code = judgementExitCode(a.out, replay);
    // A crash raises the exit code only under --strict, and only when the judgement alone would
    // give success; findings already give their own code.
    if (code == kExitOk && a.out.strict && result.stop == AvrStop::Crashed) return kExitFailed;
    return code;
}

#else

int runAvr(const CommandLine&) {
    // Every option is ignored: this build lacks the simulator, so the command always fails with
    // the usage code.
    return fail("this build has no AVR simulator: build with libsimavr (Debian's libsimavr-dev) installed");
}

#endif

}  // namespace vitrolux
