// The emulated module behind the C library: line levels with their times
// go through the capture replay's engine (the one line decoder, the
// controller, the controller log and the data-sheet checks), so that a
// firmware test and a capture of the same traffic say the same.
//
// Queries settle the engine first, as the end of a capture would: the
// last frame is judged, a data run still counting is closed and the log's
// pending entries are handed on. A query between two bytes of a run thus
// splits the run in the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lcdlink/pin_map.h"
#include "model/picture.h"
#include "pcd8544/lcd_glass.h"
#include "replay/capture_replay.h"
#include "sim/golden_frames.h"
#include "sim/line_recording.h"

namespace vitrolux {

class SimModule : private ReplayListener {
public:
    static constexpr std::uint64_t kFsPerNs = 1000000;
    static constexpr std::uint64_t kMaxNs = UINT64_MAX / kFsPerNs;
    static constexpr std::size_t kLogLines = ControllerLog::kDefaultCapacity;
    // Frames whose pictures are kept for comparison (4 KB each).
    static constexpr std::size_t kKeptFrames = 2000;

    SimModule();

    // The levels from `ns` on. The hot path: a call that changes nothing
    // only moves the time.
    void lines(std::uint64_t ns, unsigned levels) {
        Pins p = pins();
        if (arrive(p, ns, levels)) {
            setPins(p);
            replay_.linesAt(ns * kFsPerNs, p.seen);
        } else {
            setPins(p);
        }
    }
    // The lines the firmware drives from `ns` on (all at the start). The
    // others are not low: RES and SCE read inactive (high), the rest low.
    void drive(std::uint64_t ns, unsigned lines);
    std::uint8_t driven() const { return driven_; }
    // Changes in a row, each as lines() makes it.
    void linesMany(const std::uint64_t* ns, const std::uint8_t* levels, std::size_t n);
    // A mode-0 bus transfer; returns when the next one may start.
    std::uint64_t bytes(std::uint64_t ns, bool dc, const std::uint8_t* data, std::size_t n, std::uint32_t hz);

    std::uint64_t time() const { return now_; }
    std::uint8_t levels() const { return levels_; }
    std::uint64_t lineChanges() const { return changes_; }

    // Settled state.
    ModuleSnapshot snapshot() const;
    const ReplayCounts& counts() const;
    // Row after row; 1 driven dark, 0 not.
    void drivenPixels(std::uint8_t out[kCells]) const;
    void glass(GlassImage& out) const;
    bool writePng(const std::string& path, bool glass, int scale) const;

    // Every frame's driven picture, the first kKeptFrames of them, and how
    // many frames there were in all; settled.
    const std::vector<KeptFrame>& frames() const;
    std::uint64_t framesShown() const { return framesShown_; }

    // Lines of text, each ending in '\n'.
    std::vector<std::string> findings() const;
    std::vector<std::string> notes() const;
    std::vector<std::string> log() const;

    // Called with each frame as the engine counts it (null: none).
    using FrameFn = void (*)(void* user, std::uint64_t ns, const std::uint8_t* pixels, const std::uint8_t* darkness);
    void onFrame(FrameFn fn, void* user) {
        frameFn_ = fn;
        frameUser_ = user;
    }
    // A picture as drivenPixels (glass false) or glass gives it, as a PNG.
    bool writePicturePng(const std::string& path, const std::uint8_t* picture, bool glass, int scale) const;

    void record(bool on);
    bool writeVcd(const std::string& path) const;

    const std::string& error() const { return error_; }
    void setError(std::string text) const { error_ = std::move(text); }
    void clearError() const {
        if (!error_.empty()) [[unlikely]]
            error_.clear();
    }

private:
    void logged(std::uint64_t fs, const std::string& text) override;
    void frameShown(const ModuleSnapshot& s, const GlassImage& glass) override;
    // What the calls move, copied out so that a run of changes keeps it in
    // registers.
    struct Pins {
        std::uint64_t now;
        std::uint64_t changes;
        std::uint8_t levels;  // as given
        std::uint8_t seen;    // at the module's pins
    };
    Pins pins() const { return {now_, changes_, levels_, seen_}; }
    void setPins(const Pins& p) {
        now_ = p.now;
        changes_ = p.changes;
        levels_ = p.levels;
        seen_ = p.seen;
    }
    // One call's levels at `ns` (a bad time is mended, with its error):
    // true when the levels at the module's pins change, `p.seen` then
    // holding them (and the recording the change).
    bool arrive(Pins& p, std::uint64_t& ns, unsigned levels) {
        if (ns < p.now || ns > kMaxNs) [[unlikely]] {
            now_ = p.now;
            ns = badTime(ns);
        }
        p.now = ns;
        const auto v = static_cast<std::uint8_t>(levels & pin::kModuleLines);
        if (v == p.levels) return false;
        p.levels = v;
        ++p.changes;
        const auto seen = static_cast<std::uint8_t>((v & driven_) | undrivenHigh_);
        if (seen == p.seen) return false;
        p.seen = seen;
        if (recording_) [[unlikely]]
            recordChange(ns, seen);
        return true;
    }
    // The levels the module's pins carry, handed on when they changed.
    void pass(std::uint64_t ns) {
        const auto seen = static_cast<std::uint8_t>((levels_ & driven_) | undrivenHigh_);
        if (seen == seen_) return;
        seen_ = seen;
        if (recording_) [[unlikely]]
            recordChange(ns, seen);
        replay_.linesAt(ns * kFsPerNs, seen);
    }
    std::uint64_t badTime(std::uint64_t ns);
    bool savePng(const std::string& path, const RgbImage& picture, int scale) const;
    void recordChange(std::uint64_t ns, std::uint8_t levels);
    void settle() const;

    // The engine is settled by queries, which C callers make on a const
    // simulator.
    mutable CaptureReplay replay_;
    mutable std::deque<std::string> log_;
    mutable std::uint64_t logDropped_ = 0;
    mutable std::vector<KeptFrame> frames_;
    mutable std::uint64_t framesShown_ = 0;
    mutable std::string error_;
    std::uint64_t now_ = 0;
    std::uint64_t changes_ = 0;
    std::uint8_t levels_ = 0;
    std::uint8_t driven_ = pin::kModuleLines;
    std::uint8_t undrivenHigh_ = 0;  // RES and SCE where not driven
    std::uint8_t seen_ = 0;          // the levels at the module's pins
    bool recording_ = false;
    std::uint8_t recordStart_ = 0;  // levels when recording began
    std::uint64_t recordStartNs_ = 0;
    std::uint64_t traceNs_ = 0;     // time of the last change recorded
    LineRecording trace_;
    FrameFn frameFn_ = nullptr;
    void* frameUser_ = nullptr;
};

}  // namespace vitrolux
