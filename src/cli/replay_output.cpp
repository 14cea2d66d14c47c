/*
 * Holds the output side shared by the replay commands: the option declarations, their translation
 * into ReplaySettings, the ReplayOutput listener that prints log lines and writes frames during
 * playback, and the end-of-run picture, counts, state and exit code. ReplayOutput keeps the first
 * error in `error`, adds no frames once it is set and returns it from finish. Failed writes to
 * standard output call ReplayStop::outputClosed, so a closed pipe ends the run like SIGPIPE and
 * the exit code becomes 128 plus that signal.
 */
#include "cli/replay_output.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cli/exit_codes.h"
#include "cli/glass_option.h"
#include "cli/picture_options.h"
#include "cli/replay_stop.h"
#include "files/png_file.h"
#include "pcd8544/glass_picture.h"
#include "replay/time_text.h"

namespace vitrolux {

// `source` is spliced into the --glass and --strict help so the same text reads right for each
// command.
void addReplayOutputOptions(CLI::App& app, ReplayOptions& a, const std::string& source) {
    app.add_option("--png", a.png, "write the picture at the end (or at --at) to FILE")->type_name("FILE");
    addGlassOption(app, a.glass, a.vth,
                   "draw pictures as the glass shows them at the " + source +
                       "'s\nVop and bias instead of black on white, on the preset's\n"
                       "liquid (frames and notes are judged on it too)");
    addScaleOption(app, a.scale, "pictures");
    app.add_option("--at", a.at, "the picture at TIME (2.5s, 300ms, ...) instead of the end")
        ->type_name("TIME");
    app.add_option("--frames", a.frames,
                   "write the frames the display showed into DIR: a PNG\n"
                   "where the picture changed, and frames.txt with every\n"
                   "frame's time and file")
        ->type_name("DIR");
    app.add_option("--gap", a.gap, "the pause in the traffic that ends a frame (default 2ms)")
        ->type_name("TIME");
    app.add_flag("--log", a.log,
                 "print the decoded events with their times, each command\nwith its byte (0xFF Set X 127)");
    app.add_flag("--bytes", a.bytes,
                 "with --log, every byte on a line of its own, data bytes\nin hex too, for a diff against the firmware or an SPI\ndecoder");
    app.add_flag("--strict", a.strict,
                 "exit with 1 when the " + source + " breaks any rule of the\ndata sheet");
}

std::string readOutputSettings(const ReplayOptions& a, ReplaySettings& settings) {
    settings.log = a.log;
    settings.bytes = a.bytes;
    settings.vth = a.vth;
    // A zero gap is refused as well as unreadable text: --gap 2ms passes, --gap 0ms parses to 0
    // and fails.
    if (!parseDuration(a.gap, settings.gapFs) || settings.gapFs == 0)
        return "--gap " + a.gap + ": not a duration such as 2ms";
    if (!a.at.empty()) {
        std::uint64_t at = 0;
        if (!parseDuration(a.at, at)) return "--at " + a.at + ": not a time such as 1.5s";
        settings.atFs = at;
    }
    // Dependencies are checked after parsing, so a malformed --at is reported before a missing
    // --png.
    if (!a.at.empty() && a.png.empty()) return "--at needs --png";
    if (a.bytes && !a.log) return "--bytes needs --log";
    return {};
}

void ReplayOutput::logged(std::uint64_t fs, const std::string& text) {
    std::printf("%s  %s\n", formatTime(fs).c_str(), text.c_str());
    // The stream's error flag catches a failed write, which is how a closed pipe shows while
    // SIGPIPE is ignored.
    if (std::ferror(stdout) != 0) ReplayStop::outputClosed();
}

void ReplayOutput::frameShown(const ModuleSnapshot& s, const GlassImage& glass) {
    // Nothing happens without --frames, and after a frame error no further frames are added, so
    // `error` keeps the first message.
    if (args_.frames.empty() || !error.empty()) return;
    // With --glass a frame uses the glass image the replay passes in, otherwise the snapshot's
    // driven pixels.
    const RgbImage image = args_.glass ? glassColours(glass) : drivenPicture(s);
    frames_.add(scaled(image, args_.scale), s.fs, error);
}

// Without --frames there is nothing to prepare and the call succeeds.
bool ReplayOutput::openFrames() { return args_.frames.empty() || frames_.open(args_.frames, error); }

std::string ReplayOutput::finish(const CaptureReplay& replay, std::uint64_t endFs, const std::string& source) {
    // An error from frame writing during playback is returned before anything else is checked.
    if (!error.empty()) return error;
    std::uint64_t atFs = 0;
    // --at past the end fails only when the run ended normally: --at 3s on a 2s capture is an
    // error, unless a signal stopped it, in which case the picture below falls back to the end.
    if (!args_.at.empty() && parseDuration(args_.at, atFs) && atFs > endFs && ReplayStop::exitCode() == 0)
        return "--at " + args_.at + ": after the end of the " + source + " (" + formatTime(endFs) + ")";
    // frames.txt is completed before the --png, so a frames error returns before any picture is
    // written.
    if (!frames_.close(error)) return error;
    if (args_.png.empty()) return {};
    // The snapshot the replay took at --at, if any; otherwise the state at the end.
    const ModuleSnapshot shot = replay.atSnapshot() ? *replay.atSnapshot() : replay.snapshot(endFs);
    const RgbImage image = args_.glass ? glassPicture(shot, args_.vth) : drivenPicture(shot);
    std::string why;
    if (!writePng(args_.png, scaled(image, args_.scale), why)) return why;
    return {};
}

namespace {

std::string stateText(const ModuleSnapshot& s) {
    if (!s.supplied) return "no supply";
    const Pcd8544Registers& r = s.registers;
    // displayMode's value indexes these four texts directly, so they follow that enum's order.
    static const char* const kModes[] = {"blank", "normal", "all on", "inverse"};
    char text[200];
    // snprintf cuts the text at the buffer's size instead of writing past it.
    std::snprintf(text, sizeof text, "%s, PD=%d V=%d H=%d, display %s, X=%d Y=%d, Vop=%d TC=%d BS=%d",
                  s.defined ? "supplied" : "supplied, registers undefined (no reset)", r.PD, r.V, r.H,
                  kModes[static_cast<int>(displayMode(r))], r.X, r.Y, r.Vop, r.TC, r.BS);
    return text;
}

}  // namespace

void printCounts(const CaptureReplay& replay) {
    const ReplayCounts& n = replay.counts();
    // The byte total is commands plus data; bytes cut short are counted apart and are not in it.
    std::printf("bytes: %llu (%llu commands, %llu data), %llu cut short\n",
                static_cast<unsigned long long>(n.commands + n.data), static_cast<unsigned long long>(n.commands),
                static_cast<unsigned long long>(n.data), static_cast<unsigned long long>(n.cutBytes));
    std::printf("frames: %llu\n", static_cast<unsigned long long>(n.frames));
    std::printf("resets: %llu, supply-ons: %llu\n", static_cast<unsigned long long>(n.resets),
                static_cast<unsigned long long>(n.supplyOns));
}

void printJudgement(const CaptureReplay& replay, const ModuleSnapshot& end, std::uint64_t samplingFs) {
    std::printf("final state: %s\n", stateText(end).c_str());
    // "none" prints only without findings; the report itself follows either way.
    if (replay.findings().total() == 0) std::fputs("findings: none\n", stdout);
    std::fputs(replay.findings().report(samplingFs).c_str(), stdout);
}

int judgementExitCode(const ReplayOptions& a, const CaptureReplay& replay) {
    // The last flush can itself find the output closed, turning a complete replay's exit code into
    // 128 plus SIGPIPE.
    if (std::fflush(stdout) != 0) ReplayStop::outputClosed();
    // A stop outranks --strict: its code is returned even when there are findings.
    if (ReplayStop::exitCode() != 0) return ReplayStop::exitCode();
    return a.strict && replay.findings().total() != 0 ? kExitFailed : kExitOk;
}

}  // namespace vitrolux
