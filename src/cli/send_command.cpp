/*
 * Runs the send subcommand, which shows pictures on a module without the window. addSendOptions
 * registers the options and the checks that span several of them. runSendWith first reads every
 * input's frames and makes the device through the rig, then fills the contrast plan from the kept
 * file and opens the port with openSendRun. It then either runs the bring-up sweep or switches the
 * module on and plays the frames, and endSendRun writes the glass, switches off as asked, closes
 * the port and completes the trace. The signal handlers only set stopRequested, which pause,
 * playFrames and the bring-up poll, so Ctrl+C ends a loop or hold through the normal switch-off.
 * The clock, pause, device maker and files all come in through the SendRig.
 */
#include "cli/send_command.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "cli/exit_codes.h"
#include "cli/failure_line.h"
#include "cli/picture_options.h"
#include "cli/glass_option.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"
#include "cli/send_check.h"
#include "cli/send_device.h"
#include "devices/device_extras.h"
#include "devices/device_registry.h"
#include "devices/kept_contrast.h"
#include "replay/time_text.h"
#include "lcdlink/send_sequence.h"
#include "lcdlink/vcd_trace.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux {

namespace {

// Text that app.footer prints under the option list of send's --help.
constexpr const char* kFooter =
    "The module is switched on as the window does it (supply, reset, the six\n"
    "initialisation commands), then --contrast, --bias and --cmd, then each INPUT\n"
    "(every frame of an animated GIF) in turn. Without --off the module stays on,\n"
    "showing the last picture: parallel ports and FTDI chips keep their pins\n"
    "after the program ends. GPIO lines (gpio, spi) are released at their levels:\n"
    "the kernel keeps them on common boards but promises nothing; --hold keeps\n"
    "them until Ctrl+C or SIGTERM. --cmd bytes are sent as given: end them in the\n"
    "basic instruction set (0x20 or 0x22) so that the frames land in the RAM.\n"
    "Ctrl+C (or SIGTERM, SIGHUP) stops a --loop or a --hold: the lines go low\n"
    "and the trace is completed.\n"
    "Bringing up a module: --check DEVICE switches it on, shows all pixels dark,\n"
    "all clear and a checkerboard, then sweeps Vop 30 to 90 in steps of 4 at\n"
    "bias 1/9, 1/8, 1/7 and 1/6 (BS 2 to 5; --bias BS sweeps one), each step\n"
    "held --step long with its words and numbers on standard output, and ends\n"
    "with every line low. --keep VOP,BS then keeps the Vop and bias that looked\n"
    "best for that device (in $XDG_CONFIG_HOME/vitrolux/contrast, else\n"
    "~/.config/vitrolux/contrast); send and the window start from them where no\n"
    "--contrast or --bias is given.\n"
    "Examples:\n"
    "  vitrolux send logo.png --lpt1 /dev/parport0 --contrast 70\n"
    "  vitrolux send a.ima b.ima --interval 500 --loop\n"
    "  vitrolux send logo.png --lpt1 virtual --png glass.png --scale 4\n"
    "  vitrolux send --check /dev/parport0 --step 2s\n"
    "  vitrolux send --check ftdi --keep 58,4\n"
    "Exit codes: 0 done, 1 the device failed (cannot be opened, or stopped\n"
    "answering: it is released and the pictures stop; one line names the device\n"
    "and the reason),\n"
    "2 bad usage, an input that cannot be read, or a device or file that\n"
    "cannot be used, 3 the trace could not be written to the end.\n";

// The pause between frames when neither --interval nor a positive GIF delay is given.
constexpr int kDefaultIntervalMs = 1000;
// With --hold, portOpen is rechecked once per pause. A stop is still seen within about 10 ms,
// because pause polls the flag itself.
constexpr int kHoldPollMs = 1000;

// Written only by requestStop from the SIGINT, SIGTERM and SIGHUP handlers. A volatile
// sig_atomic_t is the type a handler may write. runSendWith resets it to 0 before installing the
// handlers.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// Waits `ms` of real time, or less when a stop is asked for.
void pause(int ms) {
    // The wait sleeps in slices of at most 10 ms, so a stop cuts it short within one slice. The
    // min trims the last slice so the end is not overshot; 25 ms runs as 10, 10 and 5.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopRequested && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), end - std::chrono::steady_clock::now()));
}

// Comma-separated bytes, hexadecimal (0x..) or decimal. Empty, or what is
// wrong.
std::string commandBytes(const std::string& list, std::vector<std::uint8_t>& bytes) {
    // Clearing first means a second --cmd, or a parse that fails part-way, never appends to
    // earlier bytes.
    bytes.clear();
    std::size_t start = 0;
    // The `<=` makes the text after the last comma an item too. So "0x20," ends in an empty item
    // and fails, and an empty list fails the same way.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(start, comma - start);
        std::size_t used = 0;
        long value = -1;
        try {
            // Base 0 lets stol read "0x.." as hexadecimal and a leading 0 as octal. When stol
            // throws, value stays -1 and the test below rejects the item.
            value = std::stol(item, &used, 0);
        } catch (const std::exception&) {
        }
        // used != item.size() rejects trailing text such as "12a". The range test keeps only
        // 0..255, so "0x21,0x14,0x20" gives the bytes 33, 20, 32.
        if (item.empty() || used != item.size() || value < 0 || value > 255)
            return "'" + item + "' is not a byte";
        bytes.push_back(static_cast<std::uint8_t>(value));
        // When no comma was found, comma equals list.size(), and start then passes the end, which
        // ends the loop.
        start = comma + 1;
    }
    return {};
}

// Keeps the failure of a device that stopped during the run, as one line
// with the device's name and the library's or kernel's reason; the port
// layer has released the port by then.
class FailureRecord : public PortFailureListener {
public:
    explicit FailureRecord(std::string device) : device_(std::move(device)) {}
    // A later failure replaces the line of an earlier one; the port number is not used.
    void portFailed(std::uint8_t, const DeviceFailure& failure) override {
        message = failureLine(device_, failure);
    }
    // Empty until a failure is reported; endSendRun turns a non-empty line into exit code 1.
    std::string message;

private:
    std::string device_;
};

// Darkness that a pixel needs to be seen as on, or to hide as off.
constexpr double kVisible = 0.5;

// Why the virtual glass shows no picture at the module's Vop, or empty.
std::string glassNote(const VirtualModule& module, double vth, const std::string& device) {
    // An unsupplied module shows nothing whatever its Vop, so no note is given.
    if (!module.supplied()) return {};
    const Pcd8544Registers& r = module.registers();
    const GlassLevels levels = glassLevels(r, vth);
    // The picture is called invisible when on pixels are lighter than kVisible (Vop too low) or
    // off pixels darker than it (too high). Otherwise no note is given.
    const char* what = levels.on < kVisible    ? "its pixels stay clear"
                       : levels.off > kVisible ? "its background is dark"
                                               : nullptr;
    if (what == nullptr) return {};
    // The suggested Vop is bestVop for the module's current bias system at the same threshold.
    return "at Vop " + std::to_string(r.Vop) + " the glass shows no picture (" + what + "); Vop " +
           std::to_string(bestVop(r.BS, vth)) + " suits it (send --check " + device +
           " sweeps Vop and bias and keeps the choice)";
}

// Prints the prefixed line on stderr and hands the code back, so callers can write `return
// fail(...)`.
int fail(int code, const std::string& what) {
    std::fprintf(stderr, "vitrolux send: %s\n", what.c_str());
    return code;
}

// The Vop and bias kept for the device, where the command line gives
// none; a kept setting that is used is said in a note, and a file that
// cannot be read in one line (the defaults then stay).
void keptContrastFor(const std::string& device, const std::string& file, SendPlan& plan) {
    // Negative contrast or bias means the command line gave none. Nothing is read without a file
    // or a device name, or when both values are given.
    if (file.empty() || device.empty() || (plan.contrast >= 0 && plan.bias >= 0)) return;
    const KeptContrastRead kept = readKeptContrast(file, device);
    // A read problem is reported but only leaves the defaults in place; the run goes on.
    if (!kept.problem.empty()) std::fprintf(stderr, "vitrolux send: %s\n", kept.problem.c_str());
    if (!kept.setting) return;
    std::vector<std::string> used;
    if (plan.contrast < 0) {
        plan.contrast = kept.setting->vop;
        used.push_back(vopWords(kept.setting->vop));
    }
    if (plan.bias < 0) {
        plan.bias = kept.setting->bs;
        used.push_back(biasWords(kept.setting->bs));
    }
    // At least one value was missing, so used holds one or two words. For example, with only
    // --bias given the note names just the kept Vop.
    std::fprintf(stderr, "vitrolux send: note: %s as kept for %s\n",
                 (used.size() == 2 ? used[0] + " and " + used[1] : used[0]).c_str(), device.c_str());
}

// Every input's frames in turn; empty, or what is wrong.
std::string readFrames(const CommandLine& cl, std::vector<PictureFrame>& frames) {
    // Inputs are read in command-line order. The first unreadable one ends the read with its
    // error, and the caller then exits with code 2.
    for (const std::string& input : cl.send.inputs) {
        PictureSource source = readPictureFile(input, cl.picture, true);
        if (!source.error.empty()) return source.error;
        // An animated GIF adds each of its frames here, in order, each with its own delay.
        frames.insert(frames.end(), source.frames.begin(), source.frames.end());
    }
    return {};
}

// What one send works with from the port's opening to its release, in the
// order it is set up (and so taken down in reverse).
struct SendRun {
    // The failure record carries the device's name, so its line names what failed.
    SendRun(TickSource& ticks, const std::string& device, VirtualModule* virtualModule)
        : bench(ticks), failure(device), module(virtualModule), deviceName(device) {}
    // Declared first, so it is destroyed last, after the trace and the failure record whose
    // pointers it held. endSendRun detaches both before then.
    Workbench bench;
    std::unique_ptr<VcdTrace> trace;
    FailureRecord failure;
    // Not owned: it points at the device the port now holds, and is null when the device is not
    // the virtual module.
    VirtualModule* module;
    std::string deviceName;
    // Not owned either; null when the port's device offers no DeviceExtras.
    DeviceExtras* extras = nullptr;
};

// Puts the device behind the port, the trace and the failure listener on
// it and opens the port; kExitOk, or the exit code with its line said.
int openSendRun(SendRun& run, const CommandLine& cl, const SendRig& rig, int number,
                std::unique_ptr<PortDevice> device) {
    Workbench& bench = run.bench;
    // The device moves into the port here. From now on the port owns it, and module and extras
    // point into it.
    bench.VicLPT.setDevice(number, std::move(device));
    if (!cl.trace.empty()) {
        // The trace is opened before the port, so the writes of the opening are recorded too. An
        // unwritable trace file gives exit 2.
        run.trace = std::make_unique<VcdTrace>(cl.trace, rig.traceClock);
        if (!run.trace->isOpen()) return fail(kExitUsage, "--trace " + run.trace->error());
        bench.VicLPT.setDataObserver(run.trace.get());
    }
    // Listening from the open on: the very first write (lines off) may fail.
    bench.VicLPT.setFailureListener(&run.failure);
    // Looked up on the device the port now holds, because the local unique_ptr was moved from.
    run.extras = dynamic_cast<DeviceExtras*>(bench.VicLPT.device(number));
    if (!Open_Port(bench, number)) {
        // The open failed and its reason comes from lastOpenError, so the listener is detached to
        // keep the failure from being reported twice.
        bench.VicLPT.setFailureListener(nullptr);
        // An unnamed port is shown as "default", e.g. "port LPT1 (default): reason".
        const std::string& name = number == 1 ? cl.lpt1 : cl.lpt2;
        return fail(kExitFailed, "port LPT" + std::to_string(number) + " (" + (name.empty() ? "default" : name) +
                                     "): " + bench.VicLPT.lastOpenError());
    }
    // The device's own notes are printed only once the open has succeeded.
    if (run.extras != nullptr)
        for (const std::string& note : run.extras->notes())
            std::fprintf(stderr, "vitrolux send: %s\n", note.c_str());
    return kExitOk;
}

// The frames in turn (again and again with --loop), then the lines held
// with --hold, until done, stopped or the device failed.
void playFrames(Workbench& bench, const std::vector<PictureFrame>& frames, const SendOptions& s,
                const SendRig& rig) {
    do {
        // The loop stops early on a stop signal or when a failure has closed the port.
        for (std::size_t i = 0; i < frames.size() && !stopRequested && bench.portOpen(); ++i) {
            showPicture(bench, frames[i].grid);
            const bool last = i + 1 == frames.size();
            // Without --loop, the last frame gets no pause and the run ends right after it. With
            // --loop, the last frame's pause comes before starting over.
            if ((last && !s.loop) || !bench.portOpen()) break;
            // --interval wins, even at 0; then a frame's own positive delay; then 1000 ms. A GIF
            // frame with delay 0 and no --interval is shown for 1000 ms.
            rig.pause(s.intervalMs >= 0 ? s.intervalMs
                  : frames[i].delayMs > 0 ? frames[i].delayMs
                                          : kDefaultIntervalMs);
        }
    } while (s.loop && !stopRequested && bench.portOpen());
    while (s.hold && !stopRequested && bench.portOpen()) rig.pause(kHoldPollMs);
}

// Switches off as asked, writes the glass, releases the port and completes
// the trace; the exit code, each problem said in its line.
int endSendRun(SendRun& run, const CommandLine& cl) {
    const SendOptions& s = cl.send;
    Workbench& bench = run.bench;
    // The glass as it showed the last picture, before any switching off.
    GlassImage glass{};
    const bool checking = !s.check.empty();
    // --check renders no glass and gives no note; the glass is only needed for --png and the Vop
    // note.
    if (run.module != nullptr && !checking) {
        run.module->renderGlass(glass, s.vth);
        if (const std::string note = glassNote(*run.module, s.vth, run.deviceName); !note.empty())
            std::fprintf(stderr, "vitrolux send: note: %s\n", note.c_str());
    }
    // --hold, a stop signal and --check all end with every line low, just as --off does.
    const bool off = s.off || s.hold || stopRequested || checking;
    if (off) Lines_Off(bench);
    // Without --off the device leaves its lines as they are at close.
    if (run.extras != nullptr && bench.portOpen()) run.extras->leaveModuleOn(!off);

    int code = kExitOk;
    // A device that failed during the run gives exit 1 with its line.
    if (!run.failure.message.empty()) code = fail(kExitFailed, run.failure.message);
    if (run.module != nullptr && !s.png.empty()) {
        // The PNG is written even after a device failure. An error writing it sets the code to 2,
        // replacing a 1.
        if (const std::string e = writeWhole(s.png, pngBytes(glassColours(glass), s.scale)); !e.empty())
            code = fail(kExitUsage, e);
    }
    // The observer and listener are detached only after the close, and before the trace is
    // finished.
    bench.VicLPT.Lpt_Close();
    bench.VicLPT.setDataObserver(nullptr);
    bench.VicLPT.setFailureListener(nullptr);
    // An incomplete trace gives exit 3 only when nothing else failed, since the earlier codes take
    // precedence.
    if (run.trace != nullptr && !run.trace->close() && code == 0)
        code = fail(kExitTraceIncomplete, "--trace " + cl.trace + ": incomplete, " + run.trace->error());
    return code;
}

// --check, --step and --keep; --check drives its own device and pictures,
// so the options of those are refused beside it.
void addCheckOptions(CLI::App& app, SendOptions& s, std::initializer_list<CLI::Option*> excluded) {
    // excluded holds the port, contrast and off options from addSendOptions; --check names its own
    // device and switches off itself.
    CLI::Option* check = app.add_option("--check", s.check,
                                        "bring up a module on DEVICE (named as for --lpt1): the\n"
                                        "pictures and the contrast sweep below, then every line low")
                             ->type_name("DEVICE");
    for (CLI::Option* other : excluded) check->excludes(other);
    // get_option needs these options to be registered already, which addSendOptions does before
    // calling here.
    for (const char* name : {"--cmd", "--interval", "--loop", "--hold", "--png", "--glass"})
        check->excludes(app.get_option(name));
    app.add_option_function<std::string>(
           "--step",
           [&s](const std::string& text) {
               // parseDuration gives the time in units of 10^-15 s, so dividing by 10^12 gives
               // milliseconds: "500ms" is 5×10^14, so stepMs is 500. The validator has already
               // accepted the text.
               std::uint64_t fs = 0;
               parseDuration(text, fs);
               s.stepMs = static_cast<int>(fs / 1'000'000'000'000ULL);
           },
           "how long --check shows each step (default 3s)")
        ->type_name("TIME")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                std::uint64_t fs = 0;
                // The bound is 600 s in the same units. It keeps stepMs at 600000 or below, well
                // within an int.
                if (!parseDuration(text, fs) || fs > 600'000'000'000'000'000ULL)
                    return "'" + text + "' is not a time from 0 to 600s (2s, 500ms)";
                return {};
            },
            ""));
    app.add_option("--keep", s.keep,
                   "with --check: show the checkerboard at Vop VOP and bias\n"
                   "system BS and keep them for DEVICE")
        ->type_name("VOP,BS")
        ->check(CLI::Validator(
            [](std::string& text) {
                ContrastSetting setting;
                // The parser's error text, or an empty string, becomes the validator's answer.
                return parseContrastSetting(text, setting);
            },
            ""));
}

}  // namespace

void addSendOptions(CLI::App& app, CommandLine& cl) {
    SendOptions& s = cl.send;
    app.footer(kFooter);
    app.add_option("inputs", s.inputs, "the pictures to show, in turn ('-': standard input)")->type_name("INPUT...");
    // Only one port is driven; runSendWith picks LPT2 exactly when --lpt2 is given.
    CLI::Option* lpt1 = app.add_option("--lpt1", cl.lpt1,
                                       "the device to drive, as the window's --lpt1 names it\n"
                                       "(vitrolux --help lists the names); default as LPT1 there")
                            ->type_name("DEVICE");
    CLI::Option* lpt2 = app.add_option("--lpt2", cl.lpt2, "the same, as LPT2")->type_name("DEVICE");
    lpt1->excludes(lpt2);
    lpt2->excludes(lpt1);
    app.add_option("--trace", cl.trace, "a Value Change Dump of every write, as the window's")
        ->type_name("FILE");
    CLI::Option* contrast =
        app.add_option("--contrast", s.contrast,
                       "Vop after the initialisation, 0-127 (default: the one\n"
                       "kept for the device, else the window's 72)")
            ->type_name("V")
            ->transform(inRange(0, 127, true));
    app.add_option("--bias", s.bias,
                   "bias system after the initialisation, 0-7 for bias\n"
                   "1/11 to 1/4 (default: the one kept for the device, else\n"
                   "3, 1/8); with --check, the one bias to sweep")
        ->type_name("BS")
        ->transform(inRange(0, 7, true));
    app.add_option_function<std::string>(
           "--cmd", [&s](const std::string& list) { commandBytes(list, s.commands); },
           "raw command bytes after the initialisation,\n"
           "e.g. 0x21,0x14,0x20")
        ->type_name("0xNN,...")
        ->check(CLI::Validator(
            [](std::string& list) {
                std::vector<std::uint8_t> bytes;
                return commandBytes(list, bytes);
            },
            ""));
    app.add_option("--interval", s.intervalMs,
                   "milliseconds between pictures (default: a GIF's own\n"
                   "delays, or 1000)")
        ->type_name("MS")
        ->transform(inRange(0, 86400000, true));
    app.add_flag("--loop", s.loop, "start again after the last picture, until stopped");
    CLI::Option* off =
        app.add_flag("--off", s.off, "switch the module off at the end (every line low)");
    // --hold excludes --off because it ends by switching off anyway (see endSendRun).
    app.add_flag("--hold", s.hold,
                 "keep the lines driven after the last picture until\n"
                 "Ctrl+C or SIGTERM, then switch off as --off (for gpio\n"
                 "and spi, whose released lines the kernel does not\n"
                 "promise to keep)")
        ->excludes(off);
    app.add_option("--png", s.png,
                   "with the virtual module: its glass as it showed the last\n"
                   "picture (before --off), as a PNG")
        ->type_name("FILE");
    addScaleOption(app, s.scale, "--png");
    addGlassOption(app, s.glass, s.vth, "--png: the glass on this preset's liquid");
    addPictureOptions(app, cl.picture);
    // Called last, because the check options look up options that must already exist.
    addCheckOptions(app, s, {lpt1, lpt2, contrast, off});
    // Runs after parsing, for rules that depend on several options or on positional inputs
    // together.
    app.callback([&cl, &app] {
        const SendOptions& so = cl.send;
        if (so.check.empty() && so.inputs.empty()) usageError("INPUT... is required (or --check DEVICE)");
        if (!so.check.empty() && !so.inputs.empty()) usageError("--check takes no INPUT");
        for (const char* option : {"--step", "--keep"})
            if (app.count(option) > 0 && so.check.empty()) usageError(std::string(option) + " needs --check DEVICE");
        // --keep VOP,BS sets the bias itself, so an explicit --bias beside it is refused.
        if (app.count("--keep") > 0 && app.count("--bias") > 0) usageError("--keep gives the bias itself");
        if (app.count("--scale") > 0 && cl.send.png.empty()) usageError("--scale applies only to --png");
        checkInputOptions(app, cl.send.inputs, cl.picture);
    });
}

int runSend(const CommandLine& cl) {
    // The rig keeps a reference to this clock, so the clock lives on this frame for the whole run.
    SteadyMicrosecondClock traceClock;
    return runSendWith(cl, {systemTicks(), pause, makeSendDevice, traceClock, keptContrastPath(),
                            listKernelPorts("/")});
}

int runSendWith(const CommandLine& cl, const SendRig& rig) {
    const SendOptions& s = cl.send;
    // 2 is the usage exit code, as elsewhere.
    if (s.glass && s.png.empty()) return fail(2, "--glass needs --png");
    std::vector<PictureFrame> frames;
    // Every input is read before any device is made, so a bad input leaves the hardware untouched.
    if (const std::string error = readFrames(cl, frames); !error.empty()) return fail(kExitUsage, error);

    const bool checking = !s.check.empty();
    // LPT2 is used only when --lpt2 is given. --check excludes both port options, so it always
    // uses port 1.
    const int number = cl.lpt2.empty() ? 1 : 2;
    const std::string& name = checking ? s.check : number == 1 ? cl.lpt1 : cl.lpt2;
    std::string error;
    std::unique_ptr<PortDevice> device = rig.makeDevice(number, name, error);
    if (device == nullptr) return fail(kExitUsage, error);
    // The virtual module is recognised by the device's dynamic type; any other device leaves
    // module null.
    auto* module = dynamic_cast<VirtualModule*>(device.get());
    if (!s.png.empty() && module == nullptr)
        return fail(kExitUsage, "--png needs the virtual module (--lpt1 virtual)");
    // An unnamed device that turns out to be the virtual module means the system listed no
    // parallel port.
    if (module != nullptr && name.empty() && s.png.empty())
        std::fprintf(stderr,
                     "vitrolux send: the system lists no parallel port, so the pictures go to the "
                     "virtual module (--png FILE shows its glass, --lpt1 names a device)\n");

    // Resolves the name of a port chosen by default from the kernel's list. When this is empty,
    // the failure line falls back to "LPT1" or "LPT2".
    const std::string deviceName = portDeviceName(number, name, rig.kernelPorts);
    SendPlan plan{s.contrast, s.bias, s.commands};
    // --check sweeps the contrast itself, so the kept setting is not applied to it.
    if (!checking) keptContrastFor(deviceName, rig.keptContrastFile, plan);
    SendRun run(rig.ticks, deviceName.empty() ? "LPT" + std::to_string(number) : deviceName, module);
    if (const int code = openSendRun(run, cl, rig, number, std::move(device)); code != kExitOk) return code;
    // The flag is cleared and the handlers installed only after a successful open. A signal before
    // that point ends the process by its default action.
    stopRequested = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, requestStop);
    // The bring-up's words go to standard output: a closed pipe ends it as a
    // signal would, instead of killing the program with the lines high.
    void (*formerPipe)(int) = checking ? std::signal(SIGPIPE, SIG_IGN) : SIG_DFL;
    int code = kExitOk;
    if (checking) {
        // A failure on the first writes may already have closed the port; runBringUp is then
        // skipped.
        if (run.bench.portOpen())
            code = runBringUp(run.bench, s, run.deviceName,
                              {rig.pause, [] { return stopRequested != 0; }, rig.keptContrastFile});
    } else {
        if (run.bench.portOpen()) switchOnForPictures(run.bench, plan);
        // Called even when the port closed during switch-on; its loops test portOpen and return at
        // once.
        playFrames(run.bench, frames, s, rig);
    }
    const int endCode = endSendRun(run, cl);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
    if (checking) std::signal(SIGPIPE, formerPipe);
    // A failure from the run itself wins over the end's code.
    return code != kExitOk ? code : endCode;
}

}  // namespace vitrolux
