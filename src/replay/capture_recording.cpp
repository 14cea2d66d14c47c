/*
 * Loads a whole capture into a CaptureRecording that collects time-stamped line bytes.
 */
#include "replay/capture_recording.h"

#include <algorithm>

namespace vitrolux {

std::size_t CaptureRecording::indexAfter(std::uint64_t fs) const {
    // The index of the first recorded time later than fs; times must be ascending.
    return static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), fs) - times.begin());
}

bool loadCapture(const std::string& path, CaptureRecording& out, std::string& error,
                 const std::vector<ChannelMapEntry>& map) {
    CaptureFile capture;
    if (!capture.open(path, map, error)) return false;
    out = CaptureRecording{};
    out.channels = capture.channelsText();
    out.samplingFs = capture.samplingFs();
    if (!capture.play(out, error)) return false;
    // The later of the capture's stated end and its last recorded change.
    out.endFs = std::max(capture.endFs(), out.times.empty() ? 0 : out.times.back());
    return true;
}

}  // namespace vitrolux
