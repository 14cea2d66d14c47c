#include "sim/sim_module.h"

#include <algorithm>
#include <cstdio>

#include "files/replacing_file.h"
#include "files/png_file.h"
#include "lcdlink/vcd_lines.h"
#include "pcd8544/glass_picture.h"
#include "replay/time_text.h"

namespace vitrolux {

namespace {

ReplaySettings simSettings() {
    ReplaySettings s;
    s.resolutionFs = 0;  // whole nanoseconds, exact
    s.log = true;
    return s;
}

// The replay's own lines: findings (the data sheet's rules) or notes (the
// glass), each ending in a newline.
std::vector<std::string> findingLines(const ReplayFindings& f, bool notes) {
    std::vector<std::string> out;
    for (const ReplayFindings::Item& item : f.items(0)) {
        if ((item.what == ReplayFindings::Class::Note) != notes || item.what == ReplayFindings::Class::NotJudged)
            continue;
        out.push_back(item.text + "\n");
    }
    return out;
}

}  // namespace

SimModule::SimModule() : replay_(simSettings(), this) {
    // A capture of the module from its start: every line low at 0.
    replay_.linesAt(0, 0);
}

std::uint64_t SimModule::badTime(std::uint64_t ns) {
    if (ns > kMaxNs) {
        setError("time " + std::to_string(ns) + " ns is past the last the simulator keeps (" +
                 std::to_string(kMaxNs) + " ns)");
        ns = kMaxNs;
    }
    if (ns < now_) {
        setError("time went back from " + std::to_string(now_) + " ns to " + std::to_string(ns) + " ns");
        ns = now_;
    }
    return ns;
}

void SimModule::drive(std::uint64_t ns, unsigned lines) {
    if (ns < now_ || ns > kMaxNs) ns = badTime(ns);
    now_ = ns;
    driven_ = static_cast<std::uint8_t>(lines & pin::kModuleLines);
    undrivenHigh_ = static_cast<std::uint8_t>(~driven_ & (pin::RES | pin::SCE));
    pass(ns);
}

void SimModule::linesMany(const std::uint64_t* ns, const std::uint8_t* levels, std::size_t n) {
    Pins p = pins();
    std::size_t i = 0;
    replay_.linesRun([&](std::uint64_t& fs, std::uint8_t& seen) {
        while (i < n) {
            std::uint64_t t = ns[i];
            const unsigned v = levels[i];
            ++i;
            if (arrive(p, t, v)) {
                // The engine calls back only into the log, which reads none
                // of these: they are stored once at the end.
                fs = t * kFsPerNs;
                seen = p.seen;
                return true;
            }
        }
        setPins(p);
        return false;
    });
}

std::uint64_t SimModule::bytes(std::uint64_t ns, bool dc, const std::uint8_t* data, std::size_t n,
                               std::uint32_t hz) {
    if (hz == 0) hz = 4000000;
    if (ns < now_ || ns > kMaxNs) ns = badTime(ns);
    // Edge j at ns + j half periods, rounded down to whole nanoseconds, so
    // that the clock keeps its rate over a long transfer.
    const std::uint64_t start = ns;
    const std::uint64_t halfPeriods = 2 * std::uint64_t{hz};  // a second's
    const auto edge = [start, halfPeriods](std::uint64_t j) {
        return start + static_cast<std::uint64_t>(static_cast<unsigned __int128>(j) * 1000000000u / halfPeriods);
    };
    // The data sheet's SCE hold and high times (100 ns) with a margin that
    // a capture's 1 ns step cannot eat.
    const std::uint64_t idle = std::max<std::uint64_t>(edge(1) - start, 150);
    const auto base = static_cast<std::uint8_t>((levels_ & (pin::VDD | pin::RES)) | (dc ? pin::DC : 0));
    std::uint8_t sdin = 0;
    std::uint64_t j = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            sdin = ((data[i] >> bit) & 1) != 0 ? pin::SDIN : 0;
            lines(edge(j), base | sdin);
            lines(edge(j + 1), base | sdin | pin::SCLK);
            j += 2;
        }
    }
    if (n == 0) {
        lines(ns, levels_);  // nothing sent, but the time moves on
        return now_;
    }
    lines(edge(j), base | sdin);
    const std::uint64_t high = std::min(now_ + idle, kMaxNs);
    lines(high, base | sdin | pin::SCE);
    return std::min(high + idle, kMaxNs);
}

void SimModule::settle() const { replay_.finish(now_ * kFsPerNs); }

ModuleSnapshot SimModule::snapshot() const {
    settle();
    return replay_.snapshot(now_ * kFsPerNs);
}

const ReplayCounts& SimModule::counts() const {
    settle();
    return replay_.counts();
}

namespace {

// The driven picture as dots, 1 dark.
void darkDots(const ModuleSnapshot& s, std::uint8_t out[kCells]) {
    const RgbImage picture = drivenPicture(s);
    for (int i = 0; i < kCells; ++i) out[i] = picture.pixels[static_cast<std::size_t>(i)] == 0 ? 1 : 0;
}

}  // namespace

void SimModule::drivenPixels(std::uint8_t out[kCells]) const { darkDots(snapshot(), out); }

void SimModule::frameShown(const ModuleSnapshot& s, const GlassImage& glass) {
    ++framesShown_;
    const std::uint8_t* dots = nullptr;
    if (frames_.size() < kKeptFrames) {
        KeptFrame& frame = frames_.emplace_back();
        frame.fs = s.fs;
        darkDots(s, frame.dots.data());
        dots = frame.dots.data();
    }
    if (frameFn_ == nullptr) return;
    std::uint8_t pixels[kCells];
    if (dots == nullptr) {
        darkDots(s, pixels);
        dots = pixels;
    }
    frameFn_(frameUser_, s.fs / kFsPerNs, dots, glass.data());
}

const std::vector<KeptFrame>& SimModule::frames() const {
    settle();
    return frames_;
}

void SimModule::glass(GlassImage& out) const {
    const ModuleSnapshot s = snapshot();
    renderGlass({s.supplied, s.defined, &s.registers, &s.ram}, out);
}

bool SimModule::savePng(const std::string& path, const RgbImage& picture, int scale) const {
    if (scale < 1 || scale > 64) {
        setError("scale " + std::to_string(scale) + " is not 1 to 64");
        return false;
    }
    std::string error;
    if (!vitrolux::writePng(path, scaled(picture, scale), error)) {
        setError(error);
        return false;
    }
    return true;
}

bool SimModule::writePng(const std::string& path, bool glass, int scale) const {
    const ModuleSnapshot s = snapshot();
    return savePng(path, glass ? glassPicture(s) : drivenPicture(s), scale);
}

bool SimModule::writePicturePng(const std::string& path, const std::uint8_t* picture, bool glass, int scale) const {
    GlassImage image;
    std::copy(picture, picture + kCells, image.begin());
    return savePng(path, glass ? glassColours(image) : drivenColours(image), scale);
}

std::vector<std::string> SimModule::findings() const {
    settle();
    return findingLines(replay_.findings(), false);
}

std::vector<std::string> SimModule::notes() const {
    settle();
    return findingLines(replay_.findings(), true);
}

void SimModule::logged(std::uint64_t fs, const std::string& text) {
    if (log_.size() == kLogLines) {
        log_.pop_front();
        ++logDropped_;
    }
    log_.push_back(formatTime(fs) + "  " + text + "\n");
}

std::vector<std::string> SimModule::log() const {
    settle();
    std::vector<std::string> out;
    out.reserve(log_.size() + 1);
    if (logDropped_ != 0) out.push_back("(" + std::to_string(logDropped_) + " older lines dropped)\n");
    out.insert(out.end(), log_.begin(), log_.end());
    return out;
}

void SimModule::recordChange(std::uint64_t ns, std::uint8_t levels) {
    trace_.add(ns - traceNs_, levels);
    traceNs_ = ns;
}

void SimModule::record(bool on) {
    trace_.clear();
    recording_ = on;
    recordStart_ = seen_;
    recordStartNs_ = traceNs_ = now_;
}

bool SimModule::writeVcd(const std::string& path) const {
    if (!recording_) {
        setError(path + ": nothing recorded (vx_sim_record(sim, 1) starts recording)");
        return false;
    }
    std::string text = vcdLinesHeader("Vitrolux simulator",
                                      "lines as the module received them in a firmware test", "1 ns");
    // One time stamp per nanosecond with the levels it ends with: changes
    // within one nanosecond merge, as a capture would show them.
    VcdLineRecords records;
    std::uint64_t pendingNs = recordStartNs_;
    std::uint8_t pending = recordStart_;
    const auto stamp = [&] {
        if (records.started() && pending == records.levels()) return;
        char record[VcdLineRecords::kMaxRecord];
        text.append(record, records.put(record, pendingNs, pending));
    };
    trace_.forEach([&](std::uint64_t delta, std::uint8_t levels) {
        if (delta != 0) stamp();
        pendingNs += delta;
        pending = levels;
    });
    stamp();
    // The time the simulator reached, alone when no line changed then: the
    // replay of the file ends where the simulator did.
    if (now_ > pendingNs) {
        char record[VcdLineRecords::kMaxRecord];
        text.append(record, records.put(record, now_, records.levels()));
    }
    std::string error;
    if (!writeWholeFile(path, text, error)) {
        setError(error);
        return false;
    }
    return true;
}

}  // namespace vitrolux
