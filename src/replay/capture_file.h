// A capture file opened for replay: its header read, its signals matched to
// the module lines, then its body streamed as line bytes. The command and
// the replay window both read captures through here.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "replay/capture_channels.h"
#include "replay/capture_lines.h"
#include "replay/capture_session.h"
#include "replay/vcd_reader.h"

namespace vitrolux {

class CaptureFile {
public:
    CaptureFile() = default;
    ~CaptureFile();
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    // Runs whenever a pipe or standard input makes the reading wait (the
    // command flushes its log there, so that it keeps up with the pipe).
    void setBeforeWait(std::function<void()> f) { beforeWait_ = std::move(f); }
    // How the controller stood at the capture's start (an assumed reset
    // there only with StartState::Reset).
    void setStart(StartState start) { start_ = start; }
    // Where a signal handler says to stop: a capture being read (a pipe
    // that never ends) then ends there, as if its writer had closed it.
    void stopWhen(const volatile std::sig_atomic_t* flag) { stop_ = flag; }

    // A file, a FIFO or "-" for standard input, read as the bytes arrive.
    // False with `error` (one line: which file and why).
    bool open(const std::string& path, const std::vector<ChannelMapEntry>& map, std::string& error);
    // A capture held in memory, named `name` in messages.
    bool openText(std::string text, const std::string& name, const std::vector<ChannelMapEntry>& map,
                  std::string& error);

    bool has(CaptureLine line) const { return channels_.variable[static_cast<int>(line)] >= 0; }
    // The level the board ties a line to (--map SCE=low, RES=high, VDD=high).
    Tie tie(CaptureLine line) const { return channels_.tie[static_cast<int>(line)]; }
    const std::vector<VcdVariable>& variables() const;
    // "SCLK=clk SDIN=d0 ...": the signal that each line comes from.
    std::string channelsText() const;
    // The time step of the capture: its timescale, or the sampling period
    // where the capture states a coarser one.
    std::uint64_t resolutionFs() const;
    // How far a time stamp may lie from the change it records: the sampling
    // period of a logic analyser's capture, 0 for a capture whose time
    // stamps are exact (a simulator's, a tracer's).
    std::uint64_t samplingFs() const;

    // Reads the body to the end into `out`. False with `error`.
    bool play(LineSink& out, std::string& error);
    std::uint64_t endFs() const;
    std::uint64_t unknownLevels() const { return unknown_; }
    std::uint64_t undeclaredChanges() const { return reader_ ? reader_->undeclaredChanges() : 0; }

private:
    // A CSV export or a dump, by the first bytes `head`.
    bool startAny(const std::string& head, const std::vector<ChannelMapEntry>& map, std::string& error);
    bool start(const std::vector<ChannelMapEntry>& map, std::string& error);
    bool choose(const std::vector<ChannelMapEntry>& map, std::string& error);

    std::string path_;
    std::string text_;
    int fd_ = -1;  // 0 for standard input, which stays open
    std::function<void()> beforeWait_;
    StartState start_ = StartState::Auto;
    const volatile std::sig_atomic_t* stop_ = nullptr;
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<VcdReader> reader_;
    std::unique_ptr<CaptureSession> session_;
    ChannelChoice channels_;
    std::uint64_t unknown_ = 0;
};

// The message for a PulseView session file when it cannot be read directly
// (a program built without libsigrok).
std::string sessionFileHint(const std::string& path);

}  // namespace vitrolux
