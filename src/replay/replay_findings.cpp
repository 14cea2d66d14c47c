#include "replay/replay_findings.h"

#include <cstdio>

namespace vitrolux {

namespace {

constexpr const char* kTitles[kFindingKinds] = {
    "data or commands before the first reset after supply-on",
    "reset later than 30 ms after supply-on (tVHRL)",
    "reset pulse shorter than 100 ns (tWL(RES))",
    "byte cut short",
    "SCLK faster than 4 MHz (cycle under 250 ns)",
    "SCLK high shorter than 100 ns (tWH1)",
    "SCLK low shorter than 100 ns (tWL1)",
    "SCE set-up before SCLK under 60 ns (tSU2)",
    "SCE hold after SCLK under 100 ns (tH2)",
    "SCE high shorter than 100 ns (tWH2)",
    "SDIN set-up before SCLK under 100 ns (tSU4)",
    "SDIN hold after SCLK under 100 ns (tH4)",
    "D/C set-up before the eighth SCLK under 100 ns (tSU3)",
    "D/C hold after the eighth SCLK under 100 ns (tH3)",
    "command of the other instruction set",
    "command byte that no instruction matches",
    "address out of the RAM (X > 83 or Y > 5)",
    "display control with DB1 = 1",
    "display data while powered down",
    "Vop at which the glass shows no picture",
};

}  // namespace

const char* findingTitle(FindingKind kind) { return kTitles[static_cast<int>(kind)]; }

std::uint64_t ReplayFindings::total() const {
    std::uint64_t n = 0;
    for (const Entry& e : entries_) n += e.count;
    return n;
}

std::string ReplayFindings::report(std::uint64_t resolutionFs) const {
    std::string out;
    for (int k = 0; k < kFindingKinds; ++k) {
        const Entry& e = entries_[k];
        if (e.count == 0) continue;
        out += "finding: " + std::string(kTitles[k]) + ": first at " + formatTime(e.firstFs) + " (" + e.detail +
               "), " + std::to_string(e.count) + (e.count == 1 ? " time\n" : " times\n");
    }
    for (int k = 0; k < kFindingKinds; ++k) {
        if (undecided_[k] == 0) continue;
        out += "not judged: " + std::string(kTitles[k]) + ": the capture's " + formatDuration(resolutionFs) +
               " steps are too coarse (" + std::to_string(undecided_[k]) + " cases)\n";
    }
    return out;
}

}  // namespace vitrolux
