// Turns a capture's per-signal value changes into the six module lines as
// one byte per time stamp (masks in pin::), the form in which the line
// decoder takes them. x and z read as low and are counted. A capture
// without VDD is supplied from its first time stamp; one without RES gets a
// reset whenever the supply comes on, but at the first time stamp only when
// the capture is said to start at supply-on (StartState::Reset).
#pragma once

#include <cstdint>

#include "lcdlink/pin_map.h"

#include "replay/vcd_reader.h"

namespace vitrolux {

// How the controller stood when a capture starts with the supply already on
// (or without a VDD signal): Auto takes it as running once traffic comes
// before any reset, Reset judges the capture as if the supply had just come
// on, Running takes it as running from the first time stamp.
enum class StartState : std::uint8_t { Auto, Reset, Running };

class LineSink {
public:
    virtual ~LineSink() = default;
    // The lines from `fs` on; called once per time stamp at which any
    // changed, twice when a reset is assumed.
    virtual void linesAt(std::uint64_t fs, std::uint8_t lines) = 0;
};

class CaptureLines : public VcdSink {
public:
    // Slots are CaptureLine values; the reader is told to watch them.
    // `sceTiedLow`: the board ties SCE to ground, so the module always listens.
    CaptureLines(LineSink& out, bool hasRes, bool hasVdd, StartState start = StartState::Auto,
                 bool sceTiedLow = false);

    void timeReached(std::uint64_t fs) override;
    void valueChanged(int slot, char level) override;
    // Passes on what the last time stamp changed.
    void finish() { commit(); }

    std::uint64_t unknownLevels() const { return unknown_; }

private:
    void commit();

    LineSink& out_;
    std::uint64_t time_ = 0;
    std::uint8_t lines_ = 0;    // as the capture has them now
    std::uint8_t written_ = 0;  // as last passed on
    std::uint8_t forced_ = 0;   // lines the capture lacks, held high
    std::uint8_t keepMask_ = pin::kModuleLines;  // SCE left out where tied low
    bool hasRes_;
    bool resetAtStart_;
    bool any_ = false;
    bool timed_ = false;  // a time stamp came
    std::uint64_t unknown_ = 0;
};

}  // namespace vitrolux
