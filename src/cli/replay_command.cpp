/*
 * Wires the replay subcommand: addReplayOptions declares the capture argument, the shared output
 * options, --start and --map, and runReplay turns them into settings, opens the capture and plays
 * it through a CaptureReplay whose listener is a ReplayOutput, then prints notes, a summary and a
 * judgement. Each error found before, during or after playback becomes one line on standard error
 * through fail and the usage exit code. A ReplayStop lives for the whole run, so a signal or a
 * closed output ends the reading as the capture's end would, and the usual finish, summary and
 * exit code still follow.
 */
#include "cli/replay_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/exit_codes.h"
#include "cli/replay_output.h"
#include "cli/replay_stop.h"
#include "replay/capture_file.h"
#include "replay/capture_replay.h"
#include "replay/printable.h"
#ifdef VITROLUX_HAVE_LIBSIGROK
#include "replay/sigrok/sigrok_sessions.h"
#endif

namespace vitrolux {

// Every option is bound into `into.replay`, so these fields hold the user's values only after
// CLI11 has parsed the command line; the footer is what --help prints below the option list.
void addReplayOptions(CLI::App& app, CommandLine& into) {
    ReplayOptions& a = into.replay;
    // Being required, a missing capture is refused by CLI11 before runReplay runs; the empty type
    // name keeps the help from printing a placeholder after CAPTURE.
    app.add_option("CAPTURE", a.capture,
                   "the capture: our own --trace, a sigrok-cli or PulseView\n"
                   "export (VCD, session or digital CSV), or an HDL\n"
                   "simulator's dump; a file, a named pipe, or - for\n"
                   "standard input, decoded as it arrives")
        ->type_name("")
        ->required();
    addReplayOutputOptions(app, a, "capture");
    app.add_option("--start", a.start,
                   "how the controller stood when a capture begins with the\n"
                   "supply on: auto (running if traffic comes before any\n"
                   "reset), reset (as if just supplied), running")
        ->type_name("auto|reset|running");
    app.add_option("--map", a.map,
                   "which signal carries which line when the names do not\n"
                   "say, e.g. SCLK=D0,SDIN=D1,SCE=D2,DC=D3; SCE=low, RES=high,\n"
                   "VDD=high for lines the board ties (- for none)")
        ->type_name("LINE=name,...");
    app.footer("Signals are found by name without regard to case, punctuation, the\n"
               "prefixes LCD, DISP, DISPLAY, NOKIA, NOKIA5110, PCD8544 and SPI, the\n"
               "suffixes PIN and LINE, active-low marks (nCS, RST_N, CS#), and either\n"
               "half of a board label such as DN(MOSI) or DIN/MOSI:\n"
               "  SCLK: SCLK SCK CLK CLOCK SCL SPCK\n"
               "  SDIN: SDIN DIN DN MOSI SDA DATA SDI SI SDATA\n"
               "  SCE: SCE CE CS SS NSS CHIPSELECT  DC: DC D/C D_C A0 DCX CD\n"
               "  RES: RES RST RESET RESX           VDD: VDD VCC POWER PWR SUPPLY\n"
               "Where several signals could be one line the message lists them; --map\n"
               "chooses. SCLK, SDIN, SCE and DC are needed; without RES a reset is\n"
               "assumed at supply-on, without VDD the module is supplied from the start.\n"
               "--strict fails on findings only: the data sheet's rules. What the capture\n"
               "cannot decide (a sampling too coarse, a supply before its start) is 'not\n"
               "judged', and the glass is a note.\n"
               "Ctrl+C, SIGTERM or a closed pipe end the replay as the capture's end\n"
               "would (summary, --png, frames), then exit with 128 + the signal.\n"
               "Exit codes: 0 decoded, 1 findings with --strict, 2 unreadable capture or\n"
               "bad options.\n");
}

namespace {

// What the replay takes for the lines the capture lacks or the board ties.
void printAssumptions(const CaptureFile& capture) {
    // The checks are independent and VDD and RES each print at most one note: a --map tie first,
    // else a note when the capture has no such signal; SCE only gets a note when tied low.
    if (capture.tie(CaptureLine::SCE) == Tie::Low)
        std::printf("note: SCE tied low (--map): the module listens whenever supplied and out of reset\n");
    if (capture.tie(CaptureLine::VDD) == Tie::High)
        std::printf("note: VDD tied high (--map): the module is supplied from the start\n");
    else if (!capture.has(CaptureLine::VDD))
        std::printf("note: no VDD signal: the module is supplied from the start\n");
    if (capture.tie(CaptureLine::RES) == Tie::High)
        std::printf("note: RES tied high (--map): the board's power-on reset is assumed when the supply comes on\n");
    else if (!capture.has(CaptureLine::RES))
        std::printf("note: no RES signal: a reset is assumed when the supply comes on\n");
}

// Returns kExitUsage so that callers can write `return fail(...)`; every error in this file, read
// failures of the capture included, maps to that code.
int fail(const std::string& why) {
    std::fprintf(stderr, "vitrolux replay: %s\n", why.c_str());
    return kExitUsage;
}

// The replay's settings and channel map from the options; empty, or what
// is wrong.
std::string readSettings(const ReplayOptions& a, ReplaySettings& settings, std::vector<ChannelMapEntry>& map) {
    // Output settings are checked first, so a bad --gap or --at is reported before a bad --start
    // or --map.
    if (std::string why = readOutputSettings(a, settings); !why.empty()) return why;
    // For "auto" settings.start is left as constructed; any other text than the three names is
    // refused.
    if (a.start == "reset")
        settings.start = StartState::Reset;
    else if (a.start == "running")
        settings.start = StartState::Running;
    else if (a.start != "auto")
        return "--start " + a.start + ": not auto, reset or running";
    std::string error;
    // A false return leaves its message in `error`, which is handed back as this function's
    // result.
    if (!parseChannelMap(a.map, map, error)) return error;
    return {};
}

// What the capture held and what it did to the module, on standard output.
void printSummary(const ReplayOptions& a, const CaptureFile& capture, const CaptureReplay& replay,
                  const ModuleSnapshot& end) {
    // The length shown is the capture's end time stamp and the step is resolutionFs, while the
    // judgement below uses samplingFs.
    std::printf("capture: %s, %s, steps of %s\n", printable(a.capture).c_str(), formatTime(capture.endFs()).c_str(),
                formatDuration(capture.resolutionFs()).c_str());
    std::printf("signals: %s\n", capture.channelsText().c_str());
    printCounts(replay);
    // Both counts print only when nonzero, so a capture with no x/z levels and no undeclared
    // signals shows neither line.
    if (capture.unknownLevels() != 0)
        std::printf("x or z levels read as low: %llu\n", static_cast<unsigned long long>(capture.unknownLevels()));
    if (capture.undeclaredChanges() != 0)
        std::printf("changes of undeclared signals skipped: %llu\n",
                    static_cast<unsigned long long>(capture.undeclaredChanges()));
    printJudgement(replay, end, capture.samplingFs());
}

}  // namespace

int runReplay(const CommandLine& options) {
    const ReplayOptions& a = options.replay;
    ReplaySettings settings;
    std::vector<ChannelMapEntry> map;
    // All option values are checked before the capture or the frames folder is touched, so a bad
    // value fails without side effects.
    if (const std::string why = readSettings(a, settings, map); !why.empty()) return fail(why);

#ifdef VITROLUX_HAVE_LIBSIGROK
    useSigrokSessions();
#endif
    // Signals end the reading as the capture's end would; what was decoded
    // is then summed up and written as usual.
    const ReplayStop stop;
    CaptureFile capture;
    // A pipe's log keeps up with the pipe: what is decoded is shown before
    // the reading waits for more.
    capture.setBeforeWait([] {
        // With SIGPIPE ignored while ReplayStop lives, a closed pipe shows as a failed flush;
        // outputClosed records it as SIGPIPE so the reading stops through the same flag as a
        // signal.
        if (std::fflush(stdout) != 0) ReplayStop::outputClosed();
    });
    capture.setStart(settings.start);
    // The capture receives the address that the handlers and outputClosed write, so either one
    // ends its reading.
    capture.stopWhen(ReplayStop::flag());
    std::string error;
    if (!capture.open(a.capture, map, error)) return fail(error);
    // The sampling step is known only once the capture is open, so the settings are completed here
    // and the CaptureReplay is built afterwards.
    settings.resolutionFs = capture.samplingFs();
    ReplayOutput listener(a);
    // A --frames folder that cannot be prepared fails before any decoding.
    if (!listener.openFrames()) return fail(listener.error);
    // The replay keeps the listener's address; declared before it, the listener is destroyed after
    // it.
    CaptureReplay replay(settings, &listener);
    // Printed after open, since the ties and present lines are only known then.
    printAssumptions(capture);
    if (!capture.play(replay, error)) return fail(error);
    // The replay is brought to endFs before the listener checks --at, closes frames.txt and writes
    // the --png.
    replay.finish(capture.endFs());
    if (const std::string why = listener.finish(replay, capture.endFs(), "capture"); !why.empty()) return fail(why);
    const ModuleSnapshot end = replay.snapshot(capture.endFs());
    printSummary(a, capture, replay, end);
    // Everything is written first; only then is the exit code chosen from the stop flag and
    // --strict.
    return judgementExitCode(a, replay);
}

}  // namespace vitrolux
