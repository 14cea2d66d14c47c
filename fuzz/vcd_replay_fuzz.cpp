// Any bytes as a capture: the reader either reads a header and a body or
// stops with one line saying where; a capture it reads replays through the
// controller, the log's words and the checks without a fault. Signals that
// the names do not match are mapped in order, so that every body is played.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/capture_file.h"
#include "replay/capture_replay.h"
#include "pcd8544/glass_picture.h"

#include "fuzz_check.h"

using namespace vitrolux;

namespace {

void check(bool condition, const char* what) { fuzzCheck(condition, "vcd_replay_fuzz", what); }

class Words : public ReplayListener {
public:
    void frameShown(const ModuleSnapshot& s, const GlassImage&) override { picture = drivenPicture(s); }
    void logged(std::uint64_t, const std::string& text) override { check(!text.empty(), "empty log line"); }
    RgbImage picture;
};

void replay(const std::string& text, const std::vector<ChannelMapEntry>& map) {
    CaptureFile capture;
    std::string error;
    if (!capture.openText(text, "fuzz", map, error)) {
        check(!error.empty() && error.find('\n') == std::string::npos, "an error of one line");
        return;
    }
    ReplaySettings settings;
    settings.resolutionFs = capture.samplingFs();
    settings.log = true;
    settings.gapFs = 1000;
    settings.atFs = 5000000;
    Words words;
    CaptureReplay run(settings, &words);
    if (!capture.play(run, error)) check(error.find('\n') == std::string::npos, "an error of one line");
    run.finish(capture.endFs());
    check(run.atSnapshot().has_value(), "a picture for --at");
    run.findings().report(capture.resolutionFs());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    replay(text, {});
    std::vector<ChannelMapEntry> map;
    std::string error;
    // The first four or six signals, whatever their names.
    if (parseChannelMap("SCLK=v0,SDIN=v1,SCE=v2,DC=v3,RES=v4,VDD=v5", map, error)) {
        std::string renamed = text;
        for (int i = 0; i < 6; ++i) {
            // Rename the i-th $var's reference to v<i>: crude, but it maps any
            // capture's first signals onto the lines.
            std::size_t at = 0;
            for (int k = 0; k <= i && at != std::string::npos; ++k) {
                at = renamed.find("$var", at);
                if (at != std::string::npos && k < i) at += 4;
            }
            if (at == std::string::npos) break;
            std::size_t field = at + 4;
            for (int f = 0; f < 3 && field < renamed.size(); ++f) {
                while (field < renamed.size() && renamed[field] == ' ') ++field;
                while (field < renamed.size() && renamed[field] != ' ' && renamed[field] != '\n') ++field;
            }
            while (field < renamed.size() && renamed[field] == ' ') ++field;
            std::size_t end = field;
            while (end < renamed.size() && renamed[end] != ' ' && renamed[end] != '\n' && renamed[end] != '[') ++end;
            if (end > field) renamed.replace(field, end - field, "v" + std::to_string(i));
        }
        for (std::size_t n = 4; n <= 6; n += 2) replay(renamed, {map.begin(), map.begin() + static_cast<long>(n)});
    }
    return 0;
}
