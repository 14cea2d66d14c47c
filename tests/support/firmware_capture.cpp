/*
 * Parses a channel map and a capture's VCD text, plays the capture through a replay engine whose
 * listener appends each shown frame, glass image and log line to a Replayed, then copies the
 * engine's counts, findings and end-of-capture snapshot into it.
 */
#include "firmware_capture.h"

#include "replay/capture_file.h"

namespace vitrolux::testing {

namespace {

class Collect : public ReplayListener {
public:
    explicit Collect(Replayed& r) : r_(r) {}
    // Pushes snapshot and glass together, so frames[i] and glasses[i] always belong to the same
    // frame.
    void frameShown(const ModuleSnapshot& s, const GlassImage& g) override {
        r_.frames.push_back(s);
        r_.glasses.push_back(g);
    }
    void logged(std::uint64_t, const std::string& text) override { r_.log.push_back(text); }

private:
    Replayed& r_;
};

}  // namespace

Replayed replayText(const std::string& vcd, const std::string& mapText, bool log, double vth) {
    Replayed out;
    std::vector<ChannelMapEntry> map;
    // A bad map or unreadable capture returns with only `error` set.
    if (!parseChannelMap(mapText, map, out.error)) return out;
    CaptureFile capture;
    if (!capture.openText(vcd, "capture", map, out.error)) return out;
    ReplaySettings settings;
    settings.resolutionFs = capture.samplingFs();
    settings.log = log;
    settings.vth = vth;
    Collect collect(out);
    CaptureReplay replay(settings, &collect);
    // A play error is kept in `error`, but the replay is still finished and its results still
    // read.
    capture.play(replay, out.error);
    replay.finish(capture.endFs());
    out.counts = replay.counts();
    out.findings = replay.findings();
    out.end = replay.snapshot(capture.endFs());
    out.unknownLevels = capture.unknownLevels();
    return out;
}

}  // namespace vitrolux::testing
