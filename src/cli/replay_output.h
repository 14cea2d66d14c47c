// What `replay` and `avr` share once the module's lines are known: the
// output options (--png, --glass, --scale, --at, --frames, --gap, --log,
// --bytes, --strict), the log and the frames as the replay goes, the
// picture at the end, and the summary of bytes, frames, final state and
// findings. Both commands judge through the same engine, say it the same
// way and end the same way on a signal or a closed output (`ReplayStop`).
#pragma once

#include <cstdint>
#include <string>

#include "cli/frame_folder.h"
#include "cli/replay_options.h"
#include "model/rgb_image.h"
#include "replay/capture_replay.h"

namespace CLI {
class App;
}

namespace vitrolux {

// `source` names what the lines come from in the help ("capture", "run").
void addReplayOutputOptions(CLI::App& app, ReplayOptions& a, const std::string& source);

// The replay's settings from the output options; empty, or what is wrong.
std::string readOutputSettings(const ReplayOptions& a, ReplaySettings& settings);

// The log on standard output and the frames into their folder, as the
// replay goes.
class ReplayOutput : public ReplayListener {
public:
    explicit ReplayOutput(const ReplayOptions& a) : args_(a) {}
    ReplayOutput(const ReplayOutput&) = delete;
    ReplayOutput& operator=(const ReplayOutput&) = delete;

    void logged(std::uint64_t fs, const std::string& text) override;
    // Every frame is listed with its time; a picture the same as the one
    // before is not written again, its line names the file that shows it.
    void frameShown(const ModuleSnapshot& s, const GlassImage& glass) override;

    // The --frames folder made ready (an earlier run's frames removed);
    // false with `error`.
    bool openFrames();
    // After the replay's end at `endFs`: --at within the run (unless a
    // signal cut it short), frames.txt complete, the --png written. Empty,
    // or what is wrong.
    std::string finish(const CaptureReplay& replay, std::uint64_t endFs, const std::string& source);

    std::string error;

private:
    const ReplayOptions& args_;
    FrameFolder frames_;
};

// The "bytes:", "frames:" and "resets:" lines on standard output.
void printCounts(const CaptureReplay& replay);
// The final state and the findings (judged at the time stamps'
// `samplingFs`) on standard output.
void printJudgement(const CaptureReplay& replay, const ModuleSnapshot& end, std::uint64_t samplingFs);

// The exit code once everything is written: 128 + the signal that ended
// the run (a closed output included), else 1 for findings with --strict.
int judgementExitCode(const ReplayOptions& a, const CaptureReplay& replay);

}  // namespace vitrolux
