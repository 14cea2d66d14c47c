#include "cli/replay_command.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "cli/exit_codes.h"
#include "cli/glass_option.h"
#include "cli/picture_options.h"
#include "files/png_file.h"
#include "files/replacing_file.h"
#include "pcd8544/glass_picture.h"
#include "replay/capture_file.h"
#include "replay/capture_replay.h"
#ifdef VITROLUX_HAVE_LIBSIGROK
#include "replay/sigrok/sigrok_sessions.h"
#endif

namespace vitrolux {

void addReplayOptions(CLI::App& app, CommandLine& into) {
    ReplayOptions& a = into.replay;
    app.add_option("CAPTURE", a.capture,
                   "the capture: our own --trace, a sigrok-cli or PulseView\n"
                   "export, or an HDL simulator's dump; a file, a named\n"
                   "pipe, or - for standard input, decoded as it arrives")
        ->type_name("")
        ->required();
    app.add_option("--png", a.png, "write the picture at the end (or at --at) to FILE")->type_name("FILE");
    addGlassOption(app, a.glass, a.vth,
                   "draw pictures as the glass shows them at the capture's\n"
                   "Vop and bias instead of black on white, on the preset's\n"
                   "liquid (frames and notes are judged on it too)",
                   false);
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
    app.add_flag("--log", a.log, "print the decoded events with their times");
    app.add_option("--map", a.map,
                   "which signal carries which line when the names do not\n"
                   "say, e.g. SCLK=D0,SDIN=D1,SCE=D2,DC=D3")
        ->type_name("LINE=name,...");
    app.add_flag("--strict", a.strict, "exit with 1 when the capture breaks any rule of the\ndata sheet");
    app.footer("Signals are found by name without regard to case, punctuation, the\n"
               "prefixes LCD, DISP, NOKIA, PCD8544 and SPI, the suffixes PIN and LINE,\n"
               "and active-low marks (nCS, RST_N, CS#):\n"
               "  SCLK: SCLK SCK CLK CLOCK SCL SPCK\n"
               "  SDIN: SDIN DIN DN MOSI SDA DATA SDI SI SDATA\n"
               "  SCE: SCE CE CS SS NSS CHIPSELECT  DC: DC D/C D_C A0 DCX CD\n"
               "  RES: RES RST RESET RESX           VDD: VDD VCC POWER PWR SUPPLY\n"
               "Where several signals could be one line the message lists them; --map\n"
               "chooses. SCLK, SDIN, SCE and DC are needed; without RES a reset is\n"
               "assumed at supply-on, without VDD the module is supplied from the start.\n"
               "--strict fails on findings only: the data sheet's rules. Limits that a\n"
               "sampled capture cannot decide are 'not judged', and the glass is a note.\n"
               "Exit codes: 0 decoded, 1 findings with --strict, 2 unreadable capture or\n"
               "bad options.\n");
}

namespace {

class CommandListener : public ReplayListener {
public:
    explicit CommandListener(const ReplayOptions& a) : args_(a) {}

    void logged(std::uint64_t fs, const std::string& text) override {
        std::printf("%s  %s\n", formatTime(fs).c_str(), text.c_str());
    }
    // Every frame is listed with its time; a picture the same as the one
    // before is not written again, its line names the file that shows it.
    void frameShown(const ModuleSnapshot& s, const GlassImage& glass) override {
        if (args_.frames.empty() || !error.empty()) return;
        const RgbImage image = args_.glass ? glassColours(glass) : drivenPicture(s);
        if (written_ == 0 || image != last_) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(++written_));
            if (!writePng(args_.frames + "/" + name, scaled(image, args_.scale), error)) return;
            last_ = image;
            lastName_ = name;
        }
        std::fprintf(list_, "%s  %s\n", lastName_.c_str(), formatTime(s.fs).c_str());
    }
    ~CommandListener() override {
        if (list_ != nullptr) std::fclose(list_);
    }
    // frames.txt, written as the frames come so that it costs no memory;
    // false with `error`.
    bool openList() {
        const std::string path = args_.frames + "/frames.txt";
        list_ = std::fopen(path.c_str(), "w");
        if (list_ == nullptr) error = path + ": " + std::strerror(errno);
        return list_ != nullptr;
    }
    // frames.txt complete on the disk; false with `error`.
    bool closeList() {
        if (list_ == nullptr) return true;
        const bool ok = std::ferror(list_) == 0 && std::fclose(list_) == 0;
        list_ = nullptr;
        if (!ok && error.empty()) error = args_.frames + "/frames.txt: cannot be written";
        return ok;
    }

    std::string error;

private:
    const ReplayOptions& args_;
    std::uint64_t written_ = 0;
    std::FILE* list_ = nullptr;  // frames.txt: file and time of each frame
    RgbImage last_;
    std::string lastName_;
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

// The replay's settings and channel map from the options; empty, or what
// is wrong.
std::string readSettings(const ReplayOptions& a, ReplaySettings& settings, std::vector<ChannelMapEntry>& map) {
    settings.log = a.log;
    settings.vth = a.vth;
    if (!parseDuration(a.gap, settings.gapFs) || settings.gapFs == 0)
        return "--gap " + a.gap + ": not a duration such as 2ms";
    if (!a.at.empty()) {
        std::uint64_t at = 0;
        if (!parseDuration(a.at, at)) return "--at " + a.at + ": not a time such as 1.5s";
        settings.atFs = at;
    }
    if (!a.at.empty() && a.png.empty()) return "--at needs --png";
    std::string error;
    if (!parseChannelMap(a.map, map, error)) return error;
    return {};
}

// The --frames folder, made where it is missing; empty, or what is wrong.
std::string makeFramesFolder(const std::string& folder) {
    if (folder.empty()) return {};
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 && ::mkdir(folder.c_str(), 0777) != 0)
        return "--frames " + folder + ": " + std::strerror(errno);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "--frames " + folder + ": not a folder";
    return {};
}

// What the capture held and what it did to the module, on standard output.
void printSummary(const ReplayOptions& a, const CaptureFile& capture, const CaptureReplay& replay,
                  const ModuleSnapshot& end) {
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
    if (replay.findings().total() == 0) std::fputs("findings: none\n", stdout);
    std::fputs(replay.findings().report(capture.samplingFs()).c_str(), stdout);
}

}  // namespace

int runReplay(const CommandLine& options) {
    const ReplayOptions& a = options.replay;
    ReplaySettings settings;
    std::vector<ChannelMapEntry> map;
    if (const std::string why = readSettings(a, settings, map); !why.empty()) return fail(why);
    if (const std::string why = makeFramesFolder(a.frames); !why.empty()) return fail(why);

#ifdef VITROLUX_HAVE_LIBSIGROK
    useSigrokSessions();
#endif
    CaptureFile capture;
    // A pipe's log keeps up with the pipe: what is decoded is shown before
    // the reading waits for more.
    capture.setBeforeWait([] { std::fflush(stdout); });
    std::string error;
    if (!capture.open(a.capture, map, error)) return fail(error);
    settings.resolutionFs = capture.samplingFs();
    CommandListener listener(a);
    if (!a.frames.empty() && !listener.openList()) return fail(listener.error);
    CaptureReplay replay(settings, &listener);
    if (!capture.has(CaptureLine::VDD)) std::printf("note: no VDD signal: the module is supplied from the start\n");
    if (!capture.has(CaptureLine::RES))
        std::printf("note: no RES signal: a reset is assumed when the supply comes on (at the start)\n");
    if (!capture.play(replay, error)) return fail(error);
    replay.finish(capture.endFs());
    if (!listener.error.empty()) return fail(listener.error);
    if (settings.atFs && *settings.atFs > capture.endFs())
        return fail("--at " + a.at + ": after the end of the capture (" + formatTime(capture.endFs()) + ")");
    if (!listener.closeList()) return fail(listener.error);

    const ModuleSnapshot end = replay.snapshot(capture.endFs());
    if (!a.png.empty()) {
        const ModuleSnapshot& shot = replay.atSnapshot() ? *replay.atSnapshot() : end;
        const RgbImage image = a.glass ? glassPicture(shot, a.vth) : drivenPicture(shot);
        if (!writePng(a.png, scaled(image, a.scale), error)) return fail(error);
    }
    printSummary(a, capture, replay, end);
    if (std::fflush(stdout) != 0) return kExitUsage;
    return a.strict && replay.findings().total() != 0 ? kExitFailed : kExitOk;
}

}  // namespace vitrolux
