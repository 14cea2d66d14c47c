// A capture file opened for replay: its header read, its signals matched to
// the module lines, then its body streamed as line bytes. The command and
// the replay window both read captures through here.
#pragma once

#include <algorithm>
#include <cstdio>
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

    // False with `error` (one line: which file and why).
    bool open(const std::string& path, const std::vector<ChannelMapEntry>& map, std::string& error);
    // A capture held in memory, named `name` in messages.
    bool openText(std::string text, const std::string& name, const std::vector<ChannelMapEntry>& map,
                  std::string& error);

    bool has(CaptureLine line) const { return channels_.variable[static_cast<int>(line)] >= 0; }
    const std::vector<VcdVariable>& variables() const;
    // "SCLK=clk SDIN=d0 ...": the signal that each line comes from.
    std::string channelsText() const;
    // The time step of the capture: its timescale, or the sampling period
    // where the capture states a coarser one.
    std::uint64_t resolutionFs() const;

    // Reads the body to the end into `out`. False with `error`.
    bool play(LineSink& out, std::string& error);
    std::uint64_t endFs() const;
    std::uint64_t unknownLevels() const { return unknown_; }
    std::uint64_t undeclaredChanges() const { return reader_ ? reader_->undeclaredChanges() : 0; }

private:
    bool start(const std::vector<ChannelMapEntry>& map, std::string& error);
    bool choose(const std::vector<ChannelMapEntry>& map, std::string& error);

    std::string path_;
    std::string text_;
    std::FILE* file_ = nullptr;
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
