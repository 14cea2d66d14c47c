// A capture held in memory as the line bytes and their times, for a player
// that moves back and forth in it (the replay window). Nine bytes a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/capture_file.h"

namespace vitrolux {

struct CaptureRecording : LineSink {
    std::vector<std::uint64_t> times;  // fs
    std::vector<std::uint8_t> lines;   // masks in pin::
    std::uint64_t endFs = 0;
    std::uint64_t samplingFs = 0;  // the sampling period, 0 for exact time stamps
    std::string channels;  // CaptureFile::channelsText()

    void linesAt(std::uint64_t fs, std::uint8_t value) override {
        times.push_back(fs);
        lines.push_back(value);
    }
    // The index of the first write after `fs`.
    std::size_t indexAfter(std::uint64_t fs) const;
};

// False with `error` (one line). `map` as for --map.
bool loadCapture(const std::string& path, CaptureRecording& out, std::string& error,
                 const std::vector<ChannelMapEntry>& map = {});

}  // namespace vitrolux
