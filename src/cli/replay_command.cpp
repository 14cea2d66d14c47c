#include "cli/replay_command.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "cli/exit_codes.h"
#include "cli/picture_options.h"
#include "files/replacing_file.h"
#include "replay/capture_file.h"
#include "replay/capture_replay.h"
#include "replay/replay_pictures.h"
#ifdef VITROLUX_HAVE_LIBSIGROK
#include "replay/sigrok/sigrok_sessions.h"
#endif

namespace vitrolux {

void addReplayOptions(CLI::App& app, CommandLine& into) {
    ReplayOptions& a = into.replay;
    app.add_option("CAPTURE", a.capture,
                   "the capture: our own --trace, a sigrok-cli or PulseView\n"
                   "export, or an HDL simulator's dump")
        ->type_name("")
        ->required();
    app.add_option("--png", a.png, "write the picture at the end (or at --at) to FILE")->type_name("FILE");
    app.add_flag("--glass", a.glass,
                 "draw pictures as the glass shows them at the capture's\n"
                 "Vop and bias instead of black on white");
    addScaleOption(app, a.scale, "pictures");
    app.add_option("--at", a.at, "the picture at TIME (2.5s, 300ms, ...) instead of the end")
        ->type_name("TIME");
    app.add_option("--frames", a.frames, "write one PNG per frame the display showed into DIR")
        ->type_name("DIR");
    app.add_option("--gap", a.gap, "the pause in the traffic that ends a frame (default 2ms)")
        ->type_name("TIME");
    app.add_flag("--log", a.log, "print the decoded events with their times");
    app.add_option("--map", a.map,
                   "which signal carries which line when the names do not\n"
                   "say, e.g. SCLK=D0,SDIN=D1,SCE=D2,DC=D3")
        ->type_name("LINE=name,...");
    app.add_flag("--strict", a.strict, "exit with 1 when the capture breaks any rule of the\ndata sheet");
    app.footer(
        "Signals are found by name without regard to case: SCLK/SCK/CLK,\n"
        "SDIN/DIN/DN/MOSI, SCE/CE/CS/NSS, DC/D_C/A0, RES/RST/RESET, VDD/VCC.\n"
        "SCLK, SDIN, SCE and DC are needed; without RES a reset is assumed at\n"
        "supply-on, without VDD the module is supplied from the start.\n"
        "Exit codes: 0 decoded, 1 findings with --strict, 2 unreadable capture\n"
        "or bad options.\n");
}

namespace {

class CommandListener : public ReplayListener {
public:
    explicit CommandListener(const ReplayOptions& a) : args_(a) {}

    void logged(std::uint64_t fs, const std::string& text) override {
        std::printf("%s  %s\n", formatTime(fs).c_str(), text.c_str());
    }
    void frameShown(const ModuleSnapshot& s, const GlassImage& glass) override {
        ++index_;
        if (args_.frames.empty() || !error.empty()) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(index_));
        const GreyImage image = args_.glass ? glassPicture(glass) : drivenPicture(s);
        if (!writePng(args_.frames + "/" + name, scaled(image, args_.scale), error)) return;
        list += std::string(name) + "  " + formatTime(s.fs) + "\n";
    }

    std::string error;
    std::string list;  // frames.txt: file and time of each frame

private:
    const ReplayOptions& args_;
    std::uint64_t index_ = 0;
};

std::string stateText(const ModuleSnapshot& s) {
    if (!s.supplied) return "no supply";
    const Pcd8544Registers& r = s.registers;
    static const char* const kModes[] = {"blank", "normal", "all on", "inverse"};
    char text[200];
    std::snprintf(text, sizeof text, "%s, PD=%d V=%d H=%d, display %s, X=%d Y=%d, Vop=%d TC=%d BS=%d",
                  s.defined ? "supplied" : "supplied, registers undefined (no reset)", r.PD, r.V, r.H,
                  kModes[static_cast<int>(displayMode(r))], r.X, r.Y, r.Vop, r.TC, r.BS);
    return text;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "vitrolux replay: %s\n", why.c_str());
    return kExitUsage;
}

}  // namespace

int runReplay(const CommandLine& options) {
    const ReplayOptions& a = options.replay;
    ReplaySettings settings;
    settings.log = a.log;
    if (!parseDuration(a.gap, settings.gapFs) || settings.gapFs == 0)
        return fail("--gap " + a.gap + ": not a duration such as 2ms");
    if (!a.at.empty()) {
        std::uint64_t at = 0;
        if (!parseDuration(a.at, at)) return fail("--at " + a.at + ": not a time such as 1.5s");
        settings.atFs = at;
    }
    if (!a.at.empty() && a.png.empty()) return fail("--at needs --png");
    std::vector<ChannelMapEntry> map;
    std::string error;
    if (!parseChannelMap(a.map, map, error)) return fail(error);
    if (!a.frames.empty()) {
        struct stat st {};
        if (::stat(a.frames.c_str(), &st) != 0 && ::mkdir(a.frames.c_str(), 0777) != 0)
            return fail("--frames " + a.frames + ": " + std::strerror(errno));
        if (::stat(a.frames.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return fail("--frames " + a.frames + ": not a folder");
    }

#ifdef VITROLUX_HAVE_LIBSIGROK
    useSigrokSessions();
#endif
    CaptureFile capture;
    if (!capture.open(a.capture, map, error)) return fail(error);
    settings.resolutionFs = capture.resolutionFs();
    CommandListener listener(a);
    CaptureReplay replay(settings, &listener);
    if (!capture.has(CaptureLine::VDD)) std::printf("note: no VDD signal: the module is supplied from the start\n");
    if (!capture.has(CaptureLine::RES))
        std::printf("note: no RES signal: a reset is assumed when the supply comes on (at the start)\n");
    if (!capture.play(replay, error)) return fail(error);
    replay.finish(capture.endFs());
    if (!listener.error.empty()) return fail(listener.error);
    if (!a.frames.empty() && !writeWholeFile(a.frames + "/frames.txt", listener.list, error)) return fail(error);

    const ModuleSnapshot end = replay.snapshot(capture.endFs());
    if (!a.png.empty()) {
        const ModuleSnapshot& shot = replay.atSnapshot() ? *replay.atSnapshot() : end;
        const GreyImage image = a.glass ? glassPicture(shot) : drivenPicture(shot);
        if (!writePng(a.png, scaled(image, a.scale), error)) return fail(error);
    }

    const ReplayCounts& n = replay.counts();
    std::printf("capture: %s, %s, steps of %s\n", a.capture.c_str(), formatTime(capture.endFs()).c_str(),
                formatDuration(capture.resolutionFs()).c_str());
    std::printf("signals: %s\n", capture.channelsText().c_str());
    std::printf("bytes: %llu (%llu commands, %llu data), %llu cut short\n",
                static_cast<unsigned long long>(n.commands + n.data), static_cast<unsigned long long>(n.commands),
                static_cast<unsigned long long>(n.data), static_cast<unsigned long long>(n.cutBytes));
    std::printf("frames: %llu\n", static_cast<unsigned long long>(n.frames));
    std::printf("resets: %llu, supply-ons: %llu\n", static_cast<unsigned long long>(n.resets),
                static_cast<unsigned long long>(n.supplyOns));
    if (capture.unknownLevels() != 0)
        std::printf("x or z levels read as low: %llu\n", static_cast<unsigned long long>(capture.unknownLevels()));
    if (capture.undeclaredChanges() != 0)
        std::printf("changes of undeclared signals skipped: %llu\n",
                    static_cast<unsigned long long>(capture.undeclaredChanges()));
    std::printf("final state: %s\n", stateText(end).c_str());
    const std::string findings = replay.findings().report(capture.resolutionFs());
    std::fputs(findings.empty() ? "findings: none\n" : findings.c_str(), stdout);
    if (std::fflush(stdout) != 0) return kExitUsage;
    return a.strict && replay.findings().total() != 0 ? kExitFailed : kExitOk;
}

}  // namespace vitrolux
