// A capture played through the one line decoder into a PCD8544 controller:
// what the display shows frame by frame, the decoded events with their
// times, and what the traffic does against the data sheet.
//
// A frame is what the glass shows when the traffic pauses for `gapFs` after
// a change of what it shows; a frame equal to the one before is not
// counted again.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "lcdlink/pin_map.h"
#include "pcd8544/controller_event_producer.h"
#include "pcd8544/controller_log.h"
#include "pcd8544/glass_picture.h"
#include "pcd8544/lcd_glass.h"
#include "pcd8544/line_decoder.h"
#include "pcd8544/pcd8544_controller.h"
#include "replay/capture_lines.h"
#include "replay/line_timing.h"
#include "replay/replay_findings.h"

namespace vitrolux {

// The module's state at a moment of the capture.
struct ModuleSnapshot : ModuleState {
    std::uint64_t fs = 0;
};

class ReplayListener {
public:
    virtual ~ReplayListener() = default;
    virtual void frameShown(const ModuleSnapshot&, const GlassImage&) {}
    // A line of the log (--log): a decoded event, or a note ("note: ...").
    virtual void logged(std::uint64_t, const std::string&) {}
};

struct ReplaySettings {
    std::uint64_t gapFs = 2 * timing::kMs;
    StartState start = StartState::Auto;
    std::uint64_t resolutionFs = 0;  // the capture's sampling period, 0 for exact time stamps
    std::optional<std::uint64_t> atFs;
    bool log = false;
    bool bytes = false;  // log every byte on a line of its own, data in hex too
    double vth = glass::kVth;  // the glass whose picture makes the frames
    std::uint32_t noiseSeed = 0x6B43A9B5u;  // the virtual module's
};

struct ReplayCounts {
    std::uint64_t commands = 0;
    std::uint64_t data = 0;
    std::uint64_t frames = 0;
    std::uint64_t resets = 0;
    std::uint64_t supplyOns = 0;
    std::uint64_t cutBytes = 0;
};

class CaptureReplay : public LineSink, private ControllerEventSink {
public:
    CaptureReplay(const ReplaySettings& settings, ReplayListener* listener);

    // Changes of the clock and data alone while the interface listens, the
    // bulk of any traffic, take a short path inline as long as no timing
    // rule comes near its limit; every other change, and one that a frame,
    // --at or the reset's deadline waits for, takes the whole one. Both
    // judge alike.
    void linesAt(std::uint64_t fs, std::uint8_t lines) override {
        const std::uint8_t changed = decoder_.lines() ^ lines;
        if (shortPathOpen(fs, changed, lastTraffic_) &&
            timing_.clockOrData(timing_.clockMarks(), fs, changed, lines, decoder_.pendingBits() == 7)) [[likely]]
            clockOrDataTaken(fs, lines, changed);
        else
            linesAtAny(fs, lines);
    }
    // Changes in a row, as linesAt() takes them one after the other:
    // `next(fs, lines)` gives the next, false at the end. A run of short-path
    // changes is worked on copies of the marks and the shift register kept
    // in registers.
    template <class Next>
    void linesRun(Next&& next);
    // The capture has ended at `fs`: the last frame, the pending log line.
    void finish(std::uint64_t fs);

    const ReplayCounts& counts() const { return counts_; }
    // As of the last finish(): what the traffic so far shows, the rules
    // that only the end decides (a reset that never came) included.
    const ReplayFindings& findings() const { return endFindings_; }
    // Whether the capture's sampling step could hide the shortest pulse
    // that the data sheet allows (100 ns).
    static bool tooCoarse(std::uint64_t resolutionFs);
    ModuleSnapshot snapshot(std::uint64_t fs) const;
    // The state at settings.atFs, once the capture has passed it (or ended).
    const std::optional<ModuleSnapshot>& atSnapshot() const { return at_; }
    const Pcd8544Controller& controller() const { return chip_; }
    // Registers known: a reset came since the supply rose, or traffic
    // before any reset had the controller taken as running.
    bool defined() const { return defined_; }

private:
    friend class LineDecoder<CaptureReplay>;
    // a + b, held at the clock's end rather than wrapping.
    static std::uint64_t later(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
    void linesAtAny(std::uint64_t fs, std::uint8_t lines);
    // Whether a change (`changed`, the lines that moved) may take the short
    // path, the last traffic having come at `lastFs`.
    bool shortPathOpen(std::uint64_t fs, std::uint8_t changed, std::uint64_t lastFs) const {
        const bool clockOrData = static_cast<unsigned>(changed - 1) < (pin::SCLK | pin::SDIN);  // 1 to 3
        return clockOrData && fastReady_ && fs <= fastUntil_ && !(dirty_ && fs >= later(lastFs, settings_.gapFs));
    }
    // What linesAtAny() does for such a change once timing_ has taken it,
    // the steps that cannot apply left out.
    void clockOrDataTaken(std::uint64_t fs, std::uint8_t lines, std::uint8_t changed) {
        now_ = fs;
        const std::uint64_t rise = (changed & lines & pin::SCLK) != 0 ? 1 : 0;
        sclkRises_ += rise;
        sclkRisesSupplied_ += rise;
        events_.setTime(static_cast<std::int64_t>(fs));
        decoder_.write(lines);
        lastTraffic_ = fs;
    }
    // Whether the next clock or data change may take the short path, and
    // until when: the state after the last whole-path change.
    void prepareShortPath();
    void supplyChanged(bool on);
    void resetEntered();
    void byteReceived(std::uint8_t byte, bool dc);
    void byteCut(int bits, ByteCutCause cause);

    // The controller log's events: the words of --log and the findings
    // about the bytes themselves.
    void controllerEvent(const ControllerEvent& e) override;
    // Hands the log's entries on once they can no longer change: all but
    // the last, or all of them at the end.
    void passLogEntries(bool all);
    void passNotes(std::uint64_t beforeFs);
    void logLine(std::uint64_t fs, const std::string& text);
    // The event's words, a command's with its byte first ("0xFF Set X 127").
    static std::string logText(const ControllerEvent& e);
    void showFrame(std::uint64_t fs);
    // Notes a display state that the chosen glass shows no picture in, once
    // per state the capture enters.
    void judgeGlass(std::uint64_t fs);

    // The first time stamp: whether the supply was on before the capture.
    void beginCapture(std::uint8_t lines);
    void assumeRunning();
    // Bytes clocked in while RES holds the controller in reset.
    void countInReset(std::uint64_t fs, std::uint8_t before, std::uint8_t after);
    void closeInResetByte();
    // Rules about one supply period that its end decides.
    void judgeSupplyPeriod(ReplayFindings& into, std::uint64_t endFs) const;
    void judgeTraffic(ReplayFindings& into) const;

    ReplaySettings settings_;
    ReplayListener* listener_;
    Pcd8544Controller chip_;
    ControllerEventProducer events_{*this};
    // The module window's log, folding runs and whole frames as it does;
    // entries are passed on as they become final, so a few suffice.
    ControllerLog log_{64};
    std::uint64_t logPassed_ = 0;  // serial of the next entry to pass on
    LineDecoder<CaptureReplay> decoder_{*this};
    ReplayFindings findings_;
    ReplayFindings endFindings_;  // findings_ with what the end decides
    LineTiming timing_;
    ReplayCounts counts_;
    std::optional<ModuleSnapshot> at_;
    GlassImage lastFrame_{};
    struct GlassState {
        bool shows = false;
        std::uint8_t vop = 0, bs = 0;
        bool inverse = false;
        bool operator==(const GlassState&) const = default;
    };
    GlassState judged_;
    std::deque<std::pair<std::uint64_t, std::string>> notes_;  // for the log, in time order
    std::uint32_t seed_;
    std::uint64_t now_ = 0;
    std::uint64_t lastTraffic_ = 0;
    std::uint64_t supplyOnFs_ = 0;
    bool supplied_ = false;
    bool defined_ = false;
    bool resetDue_ = false;   // supplied, no reset yet, tVHRL not yet over
    bool lateReset_ = false;  // tVHRL over with no reset: late, or none at all
    bool supplyKnown_ = true; // the supply period's start is in the capture
    bool firstStamp_ = false; // handling the capture's first time stamp
    bool maybeRunning_ = false;   // supplied from the start, no reset yet: running if traffic comes
    bool startInByte_ = false;    // listening from the first stamp until SCE first rises
    bool resetSinceSupply_ = false;
    bool resLowSinceSupply_ = false;  // RES low from supply-on until now
    std::uint32_t inResetEdges_ = 0;  // clock edges of the byte clocked in during reset
    std::uint64_t inResetFs_ = 0;     // its first edge
    // Whether anything moved, for a capture that yields no byte.
    std::uint64_t sceFalls_ = 0;
    std::uint64_t sclkRises_ = 0;
    std::uint64_t sclkRisesSupplied_ = 0;
    std::uint64_t dcMoves_ = 0;
    std::uint64_t firstTrafficFs_ = 0;
    bool sceEverLow_ = false;
    bool guessed_ = false;  // registers taken as running, Vop not seen since
    bool dirty_ = false;      // the glass may have changed since the last frame
    bool anyFrame_ = false;
    bool anyLines_ = false;
    bool fastReady_ = false;
    std::uint64_t fastUntil_ = 0;  // --at or the reset's deadline, whichever comes first
};

template <class Next>
void CaptureReplay::linesRun(Next&& next) {
    std::uint64_t fs = 0;
    std::uint8_t lines = 0;
    if (!next(fs, lines)) return;
    for (;;) {
        if (!fastReady_) {
            linesAtAny(fs, lines);
            if (!next(fs, lines)) return;
            continue;
        }
        LineTiming::ClockMarks marks = timing_.clockMarks();
        LineDecoderShift shift = decoder_.shiftState();
        std::uint64_t last = lastTraffic_;
        std::uint64_t rises = 0;
        bool taken = false, more = true;
        for (;;) {
            const std::uint8_t changed = static_cast<std::uint8_t>(shift.lines ^ lines);
            if (!shortPathOpen(fs, changed, last) ||
                !timing_.clockOrData(marks, fs, changed, lines, shift.bits == 7)) [[unlikely]]
                break;
            const std::uint32_t rise = changed & lines & pin::SCLK;
            rises += rise;
            shift.lines = lines;
            last = fs;
            taken = true;
            if (shift.shiftIn(rise, lines)) [[unlikely]] {
                decoder_.setShiftState(shift);
                now_ = fs;
                events_.setTime(static_cast<std::int64_t>(fs));
                byteReceived(static_cast<std::uint8_t>(shift.shift), (lines & pin::DC) != 0);
            }
            if (!next(fs, lines)) {
                more = false;
                break;
            }
        }
        timing_.clockMarks() = marks;
        decoder_.setShiftState(shift);
        sclkRises_ += rises;
        sclkRisesSupplied_ += rises;
        if (taken) {
            lastTraffic_ = now_ = last;
            events_.setTime(static_cast<std::int64_t>(last));
        }
        if (!more) return;
        linesAtAny(fs, lines);
        if (!next(fs, lines)) return;
    }
}

}  // namespace vitrolux
