// Captures written as another firmware and another logic analyser would
// make them: our six lines under any names, clock mode 0 or 3, chip enable
// held or raised between bytes, exact time stamps or sampled ones.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "replay/capture_replay.h"
#include "replay/vcd_reader.h"

namespace vitrolux::testing {

// Line order of CaptureLine: SCLK, SDIN, SCE, DC, RES, VDD.
enum FwLine { kSclk, kSdin, kSce, kDc, kRes, kVdd };

struct FirmwareStyle {
    std::array<std::string, 6> names{"SCLK", "SDIN", "SCE", "DC", "RES", "VDD"};  // "" leaves it out
    std::string scope = "lcd";  // may be "top dut": nested scopes
    std::uint64_t highNs = 500, lowNs = 500;
    std::uint64_t sdinLeadNs = 250;  // SDIN set this long before the rising edge
    std::uint64_t dcLeadNs = 1000;   // D/C set this long before a byte's first edge
    std::uint64_t sceLeadNs = 500;   // SCE low this long before the first edge
    std::uint64_t sceLagNs = 500;    // SCE high this long after the last edge
    std::uint64_t sceGapNs = 1000;   // SCE high between bytes
    bool mode3 = false;              // clock idles high
    bool csPerByte = false;          // SCE raised after each byte
    std::uint64_t sampleNs = 0;      // 0: exact time stamps in ns; else sampled
    std::uint64_t samplePs = 0;      // sampled at a period in ps (24 MHz: 41667), time stamps in ps
    std::uint64_t startNs = 0;       // the analyser starts here: what came before is not in the capture
};

class FirmwareCapture {
public:
    // The analyser starts 1 us before the firmware: the capture opens with
    // every line low, the supply's rise inside it.
    explicit FirmwareCapture(FirmwareStyle style = {}) : s_(style) {
        if (s_.mode3) lines_[kSclk] = 1;
        mark();
        now_ = kLeadNs;
    }
    static constexpr std::uint64_t kLeadNs = 1000;

    void set(FwLine line, int level) {
        lines_[line] = level;
        mark();
    }
    void wait(std::uint64_t ns) { now_ += ns; }
    std::uint64_t now() const { return now_; }
    // The analyser starts at `ns`: what came before is not in the capture.
    void startAt(std::uint64_t ns) { s_.startNs = ns; }

    // Supply with RES low, RES high after 1 ms: a clean start.
    void powerUp() {
        set(kSce, 1);
        set(kVdd, 1);
        wait(1000000);
        set(kRes, 1);
        wait(1000);
    }
    void command(std::uint8_t b) { send(b, 0); }
    void data(std::uint8_t b) { send(b, 1); }
    void commands(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) command(b);
    }
    // Clocks out `bits` bits of b (most significant first) as the style says.
    void clockBits(std::uint8_t b, int bits) {
        for (int i = 7; i > 7 - bits; --i) {
            const int bit = (b >> i) & 1;
            // Right after SCE falls the first low phase lasts sceLeadNs.
            const std::uint64_t low = firstLow_ != 0 ? firstLow_ : s_.lowNs;
            firstLow_ = 0;
            if (s_.mode3) {
                // Falls, data changes, rises: SDIN is read on the rise.
                set(kSclk, 0);
                if (s_.sdinLeadNs <= low) {
                    wait(low - s_.sdinLeadNs);
                    set(kSdin, bit);
                    wait(s_.sdinLeadNs);
                } else {
                    set(kSdin, bit);
                    wait(low);
                }
                set(kSclk, 1);
                wait(s_.highNs);
            } else {
                // SDIN set up longer than the low phase changes while the
                // clock is still high after the bit before.
                const bool early = s_.sdinLeadNs > s_.lowNs;
                if (!early || i == 7) {
                    const std::uint64_t lead = std::min(s_.sdinLeadNs, low);
                    wait(low - lead);
                    set(kSdin, bit);
                    wait(lead);
                } else {
                    wait(low);
                }
                set(kSclk, 1);
                if (early && i > 8 - bits) {
                    const std::uint64_t d = std::min(s_.sdinLeadNs - s_.lowNs, s_.highNs);
                    wait(s_.highNs - d);
                    set(kSdin, (b >> (i - 1)) & 1);
                    wait(d);
                } else {
                    wait(s_.highNs);
                }
                set(kSclk, 0);
            }
        }
    }
    // Clocks out b with SCE already low, its last rising edge held 500 ns,
    // and raises SCE `riseToSceNs` after that edge, before SCLK falls: the
    // interval that the SCE hold time (tH2) times.
    void sendEndingSceHigh(std::uint8_t b, std::uint64_t riseToSceNs) {
        clockBits(b, 7);
        wait(500);
        set(kSclk, 1);
        wait(riseToSceNs);
        set(kSce, 1);
        wait(riseToSceNs < 500 ? 500 - riseToSceNs : 0);
        set(kSclk, 0);
    }
    void send(std::uint8_t b, int dc) {
        if (lines_[kDc] != dc) {
            wait(s_.dcLeadNs > s_.lowNs ? s_.dcLeadNs - s_.lowNs : 0);
            set(kDc, dc);
        }
        if (lines_[kSce] != 0) {
            set(kSce, 0);
            firstLow_ = std::max<std::uint64_t>(s_.sceLeadNs, 1);
        }
        clockBits(b, 8);
        if (s_.csPerByte) {
            wait(s_.sceLagNs);
            set(kSce, 1);
            wait(s_.sceGapNs);
        }
    }
    // Raises SCE after the last byte, then stays idle.
    void end(std::uint64_t idleNs = 5000000) {
        if (lines_[kSce] == 0) {
            wait(s_.sceLagNs);
            set(kSce, 1);
        }
        wait(idleNs);
        mark();
    }

    std::string vcd() const {
        std::string out = "$date today $end\n";
        if (s_.samplePs != 0)
            out += "$comment\n  Acquisition with 8/8 channels at " + std::to_string(1000000000 / s_.samplePs) +
                   " kHz\n$end\n$timescale 1 ps $end\n";
        else if (s_.sampleNs != 0)
            out += "$comment\n  Acquisition with 8/8 channels at " + std::to_string(1000000 / s_.sampleNs) +
                   " kHz\n$end\n$timescale 1 ns $end\n";
        else
            out += "$timescale 1 ns $end\n";
        std::vector<std::string> scopes;
        for (std::size_t a = 0; a < s_.scope.size();) {
            std::size_t b = s_.scope.find(' ', a);
            if (b == std::string::npos) b = s_.scope.size();
            scopes.push_back(s_.scope.substr(a, b - a));
            a = b + 1;
        }
        for (const std::string& sc : scopes) out += "$scope module " + sc + " $end\n";
        static const char kIds[] = "!\"#$%&";
        for (int i = 0; i < 6; ++i)
            if (!s_.names[i].empty()) out += std::string("$var wire 1 ") + kIds[i] + " " + s_.names[i] + " $end\n";
        out += "$var wire 8 (( other [7:0] $end\n";  // a vector nobody asked for
        for (std::size_t i = 0; i < scopes.size(); ++i) out += "$upscope $end\n";
        out += "$enddefinitions $end\n";
        std::array<int, 6> last{-1, -1, -1, -1, -1, -1};
        std::uint64_t lastT = ~0ull;
        std::array<int, 6> pending = last;
        std::uint64_t pendingT = 0;
        auto flush = [&](std::uint64_t t, const std::array<int, 6>& lv) {
            std::string changes;
            for (int i = 0; i < 6; ++i) {
                if (s_.names[i].empty() || lv[i] == last[i]) continue;
                changes += char('0' + lv[i]);
                changes += kIds[i];
                changes += ' ';
                last[i] = lv[i];
            }
            if (changes.empty()) return;
            if (t != lastT) out += "#" + std::to_string(t) + "\n";
            out += changes + "\n";
            lastT = t;
        };
        bool any = false;
        const std::uint64_t unit = s_.samplePs != 0 ? 1000 : 1;  // time stamps per ns
        const std::uint64_t step = s_.samplePs != 0 ? s_.samplePs : s_.sampleNs;
        for (std::size_t k = 0; k < states_.size(); ++k) {
            const auto& [t, lv] = states_[k];
            // Before the analyser starts only the last levels count, at its start.
            if (t < s_.startNs && k + 1 < states_.size() && states_[k + 1].first <= s_.startNs) continue;
            const std::uint64_t ts = std::max(t, s_.startNs) * unit;
            // Sampled: a change shows at the first sample at or after it,
            // and only the level at that sample is seen.
            const std::uint64_t at = step == 0 ? ts : (ts + step - 1) / step * step;
            if (any && at != pendingT) flush(pendingT, pending);
            pending = lv;
            pendingT = at;
            any = true;
        }
        if (any) flush(pendingT, pending);
        out += "#" + std::to_string(now_ * unit) + "\nb101 ((\n";
        return out;
    }

    void save(const std::string& path) const { std::ofstream(path, std::ios::binary) << vcd(); }

private:
    void mark() {
        if (!states_.empty() && states_.back().first == now_)
            states_.back().second = lines_;
        else
            states_.push_back({now_, lines_});
    }

    FirmwareStyle s_;
    std::array<int, 6> lines_{};
    std::uint64_t now_ = 0;
    std::uint64_t firstLow_ = 0;
    std::vector<std::pair<std::uint64_t, std::array<int, 6>>> states_;
};

// A capture's text replayed as the command replays it.
struct Replayed {
    std::vector<ModuleSnapshot> frames;
    std::vector<GlassImage> glasses;
    std::vector<std::string> log;
    ReplayCounts counts;
    ReplayFindings findings;
    ModuleSnapshot end;
    std::uint64_t unknownLevels = 0;
    std::string error;
};

// `vth`: the glass that frames and glass notes are judged on.
Replayed replayText(const std::string& vcd, const std::string& map = "", bool log = false,
                    double vth = glass::kVth);

}  // namespace vitrolux::testing
