// The sketch as a program: the board attached to a simulated module,
// setup() and then loop() until the simulated time is up, and what the
// module showed and judged written out through the simulator's C calls.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <Arduino.h>
#include <vitrolux/sim.h>
#include <vitrolux_board.h>

#include "sketch_options.h"

namespace {

// Thrown from the board's time hook to leave the sketch wherever it is.
struct SketchEnds {};

// The handler only stores the signal number; onTime checks it at the board's next time step, so
// the run ends at a call boundary, not inside a simulator call.
volatile sig_atomic_t stopSignal = 0;
void onSignal(int signal) { stopSignal = signal; }

struct Frame {
    uint64_t ns;
    std::vector<uint8_t> picture;
};

// Process-wide state shared by the simulator's frame callback, the board's time hook and main.
struct Run {
    vx_sim* sim = nullptr;
    const SketchOptions* options = nullptr;
    std::vector<Frame> pending;  // frames counted during the simulator's last call
    // The picture of the last PNG written, so an unchanged frame gets no new file.
    std::vector<uint8_t> lastWritten;
    unsigned framesWritten = 0;
    FILE* frameList = nullptr;
    std::string error;
};
Run run;

// Whole seconds and nine digits of nanoseconds: 1500000000 gives "1.500000000 s".
std::string timeText(uint64_t ns) {
    char text[40];
    snprintf(text, sizeof text, "%llu.%09llu s", static_cast<unsigned long long>(ns / 1000000000u),
             static_cast<unsigned long long>(ns % 1000000000u));
    return text;
}

// The first call, with no buffer, gives the number of newlines the loop waits for; the buffer
// doubles from 4096 bytes until it holds that many, and the text is then split at each newline.
std::vector<std::string> lines(size_t (*get)(const vx_sim*, char*, size_t)) {
    // Whole lines only: the buffer grows until every line fits.
    std::vector<char> text;
    const size_t n = get(run.sim, nullptr, 0);
    for (size_t size = 4096;; size *= 2) {
        text.assign(size, '\0');
        get(run.sim, text.data(), size);
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= n) break;
    }
    std::vector<std::string> out;
    std::string all(text.data());
    for (size_t from = 0; from < all.size();) {
        const size_t end = all.find('\n', from);
        out.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

// Inside the simulator's call: only a copy is kept.
void onFrame(void*, uint64_t ns, const uint8_t pixels[4032], const uint8_t darkness[4032]) {
    // --glass picks the darkness picture, otherwise the pixels; VX_PIXELS bytes are copied.
    const uint8_t* picture = run.options->glass ? darkness : pixels;
    run.pending.push_back({ns, std::vector<uint8_t>(picture, picture + VX_PIXELS)});
}

// The frames kept so far: a PNG where the picture changed, every frame
// listed with its time, as `vitrolux replay --frames` writes them.
bool writeFrames() {
    // The PNGs are numbered from 1. Each pending frame gets a line in frames.txt naming the newest
    // PNG, so a run of unchanged frames lists the same file. Each line is flushed at once. On a
    // failure the message is kept in run.error and the frames stay pending.
    const std::string& dir = run.options->frames;
    for (const Frame& frame : run.pending) {
        if (frame.picture != run.lastWritten) {
            run.lastWritten = frame.picture;
            char name[32];
            snprintf(name, sizeof name, "frame-%05u.png", ++run.framesWritten);
            if (vx_sim_write_picture_png(run.sim, (dir + "/" + name).c_str(), frame.picture.data(),
                                         run.options->glass, 1) != 0) {
                run.error = std::string("--frames ") + vx_sim_error(run.sim);
                return false;
            }
        }
        if (fprintf(run.frameList, "frame-%05u.png  %s\n", run.framesWritten, timeText(frame.ns).c_str()) < 0 ||
            fflush(run.frameList) != 0) {
            run.error = "--frames " + dir + "/frames.txt: " + strerror(errno);
            return false;
        }
    }
    run.pending.clear();
    return true;
}

// Frames queued inside the simulator's call are written at the next time step, outside it. A write
// failure, a stored signal or reaching runNs throws SketchEnds, which unwinds out of setup() or
// loop() into main's catch.
void onTime(uint64_t ns) {
    if (!run.pending.empty() && !writeFrames()) throw SketchEnds{};
    if (stopSignal != 0 || ns >= run.options->runNs) throw SketchEnds{};
}

// A directory that already exists is used as it is.
bool openFrames(const std::string& dir) {
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "--frames %s: %s\n", dir.c_str(), strerror(errno));
        return false;
    }
    run.frameList = fopen((dir + "/frames.txt").c_str(), "w");
    if (run.frameList == nullptr) {
        fprintf(stderr, "--frames %s/frames.txt: %s\n", dir.c_str(), strerror(errno));
        return false;
    }
    return true;
}

// The mode index is 1 for D and 2 for E, summed: D set and E clear gives "normal", both set give
// "inverse".
void printState() {
    vx_registers r;
    vx_sim_registers(run.sim, &r);
    if (!r.supplied) {
        printf("final state: no supply\n");
        return;
    }
    static const char* const kModes[] = {"blank", "normal", "all on", "inverse"};
    printf("final state: %s, PD=%d V=%d H=%d, display %s, X=%u Y=%u, Vop=%u TC=%u BS=%u\n",
           r.defined ? "supplied" : "supplied, registers undefined (no reset)", r.pd, r.v, r.h,
           kModes[(r.d ? 1 : 0) + (r.e ? 2 : 0)], r.x, r.y, r.vop, r.tc, r.bs);
}

// The summary on standard output; the number of findings.
size_t report(const SketchOptions& o, const char* ending) {
    // The order is the log (with --log), the counts, the final state, the findings (or "findings:
    // none"), then the notes. The number of findings returned decides the exit code under
    // --strict.
    if (o.log)
        for (const std::string& line : lines(vx_sim_log)) printf("%s\n", line.c_str());
    vx_counts n;
    vx_sim_counts(run.sim, &n);
    printf("run: %s simulated, %s\n", timeText(vx_sim_time(run.sim)).c_str(), ending);
    printf("bytes: %llu (%llu commands, %llu data), %llu cut short\n",
           static_cast<unsigned long long>(n.commands + n.data), static_cast<unsigned long long>(n.commands),
           static_cast<unsigned long long>(n.data), static_cast<unsigned long long>(n.cut_bytes));
    printf("frames: %llu\n", static_cast<unsigned long long>(n.frames));
    printf("resets: %llu, supply-ons: %llu\n", static_cast<unsigned long long>(n.resets),
           static_cast<unsigned long long>(n.supply_ons));
    printState();
    const std::vector<std::string> findings = lines(vx_sim_findings);
    if (findings.empty()) printf("findings: none\n");
    for (const std::string& line : findings) printf("%s\n", line.c_str());
    for (const std::string& line : lines(vx_sim_notes)) printf("%s\n", line.c_str());
    return findings.size();
}

}  // namespace

int main(int argc, char** argv) {
    SketchOptions options;
    bool help = false;
    const std::string bad = readSketchOptions(argc, argv, options, help);
    if (help) {
        printSketchHelp(argv[0]);
        return 0;
    }
    if (!bad.empty()) {
        fprintf(stderr, "%s (see --help)\n", bad.c_str());
        return 2;
    }
    run.options = &options;
    // The frames directory is opened before anything runs, so a bad directory exits with 2 and no
    // simulation.
    if (!options.frames.empty() && !openFrames(options.frames)) return 2;

    // Replacing the default action, SIGPIPE included, keeps these signals from killing the
    // process; the run ends through onTime and still writes its outputs.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(s, &action, nullptr);

    run.sim = vx_sim_new();
    if (run.sim == nullptr) {
        fprintf(stderr, "out of memory\n");
        return 2;
    }
    // Recording is turned on only for --trace, whose VCD is written from it at the end.
    if (!options.trace.empty()) vx_sim_record(run.sim, 1);
    if (run.frameList != nullptr) vx_sim_on_frame(run.sim, onFrame, nullptr);
    vitroluxBoardAttach(run.sim, options.wiring, VitroluxCosts{});
    // From here on every board call may call onTime and so throw.
    vitroluxBoardRunUntil(options.runNs, onTime);
    try {
        setup();
        // The loop has no exit of its own; only SketchEnds leaves it.
        for (;;) {
            loop();
            vitroluxBoardLoopTurn();
        }
    } catch (const SketchEnds&) {
    }
    // The hook is removed so that nothing after the run can throw outside the try.
    vitroluxBoardRunUntil(UINT64_MAX, nullptr);

    int code = 0;
    if (!run.error.empty()) {
        fprintf(stderr, "%s\n", run.error.c_str());
        code = 2;
    }
    const int signal = stopSignal;
    const char* ending = signal != 0 ? "stopped by a signal" : "the time given by --for";
    const size_t findings = report(options, ending);  // its queries may count the last frame
    // Frames queued during report's queries are written now, unless an earlier write already
    // failed.
    if (run.frameList != nullptr && run.error.empty() && !writeFrames()) {
        fprintf(stderr, "%s\n", run.error.c_str());
        code = 2;
    }
    if (run.frameList != nullptr && fclose(run.frameList) != 0 && code == 0) {
        fprintf(stderr, "--frames %s/frames.txt: %s\n", options.frames.c_str(), strerror(errno));
        code = 2;
    }
    // The PNG is the simulator's picture at the end of the run.
    if (!options.png.empty() && vx_sim_write_png(run.sim, options.png.c_str(), options.glass, 1) != 0) {
        fprintf(stderr, "--png %s\n", vx_sim_error(run.sim));
        code = 2;
    }
    // A trace failure gives 3 only when no earlier output failed.
    if (!options.trace.empty() && vx_sim_write_vcd(run.sim, options.trace.c_str()) != 0) {
        fprintf(stderr, "--trace %s\n", vx_sim_error(run.sim));
        if (code == 0) code = 3;
    }
    vx_sim_free(run.sim);
    // A failed flush of standard output, such as a closed pipe, exits as if by SIGPIPE, unless a
    // signal already ended the run.
    if (fflush(stdout) != 0 && signal == 0) return 128 + SIGPIPE;
    if (signal != 0) return 128 + signal;
    if (code != 0) return code;
    // Findings change the exit code only under --strict.
    return options.strict && findings != 0 ? 1 : 0;
}
