// Clock and data changes in the middle of a transfer, where the engine
// judges them on its short path: each timing rule that such a change can
// break is found there, once, at the edge that breaks it, whether the
// changes come one by one (linesAt) or as a run (linesRun).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "lcdlink/pin_map.h"
#include "replay/capture_replay.h"

namespace vitrolux {
namespace {

constexpr std::uint64_t kSlotNs = 1000;  // one bit
constexpr std::uint64_t kFirstSlotNs = 3000;

// Where a bit's SDIN change, rising and falling edge fall in its slot.
struct BitEdges {
    std::int64_t sdin = 0, rise = 300, fall = 800;
};

struct Traffic {
    std::vector<std::uint8_t> bytes{0x20, 0x55, 0x55, 0x55, 0x55};  // a command, then data
    std::map<int, BitEdges> moved;                                    // by bit number
    std::int64_t dcHighNs = kFirstSlotNs + 8 * kSlotNs - 100;         // before the first data byte
};

std::int64_t slotNs(int bit) { return static_cast<std::int64_t>(kFirstSlotNs + static_cast<std::uint64_t>(bit) * kSlotNs); }

// The changes in time order, as (ns, levels): supply with RES low, the
// reset's end, SCE low, the bits, SCE high.
std::vector<std::pair<std::uint64_t, std::uint8_t>> changes(const Traffic& t) {
    std::vector<std::pair<std::int64_t, std::pair<std::uint8_t, bool>>> events;  // time, line, level
    events.push_back({0, {pin::VDD, true}});
    events.push_back({0, {pin::SCE, true}});
    events.push_back({1000, {pin::RES, true}});
    events.push_back({2000, {pin::SCE, false}});
    events.push_back({t.dcHighNs, {pin::DC, true}});
    const int bits = static_cast<int>(t.bytes.size()) * 8;
    for (int bit = 0; bit < bits; ++bit) {
        const auto it = t.moved.find(bit);
        const BitEdges e = it == t.moved.end() ? BitEdges{} : it->second;
        const bool level = ((t.bytes[static_cast<std::size_t>(bit / 8)] >> (7 - bit % 8)) & 1) != 0;
        events.push_back({slotNs(bit) + e.sdin, {pin::SDIN, level}});
        events.push_back({slotNs(bit) + e.rise, {pin::SCLK, true}});
        events.push_back({slotNs(bit) + e.fall, {pin::SCLK, false}});
    }
    events.push_back({slotNs(bits) + 500, {pin::SCE, true}});
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::uint64_t, std::uint8_t>> out;
    std::uint8_t lines = 0;
    for (const auto& [ns, change] : events) {
        lines = static_cast<std::uint8_t>(change.second ? lines | change.first : lines & ~change.first);
        if (!out.empty() && out.back().first == static_cast<std::uint64_t>(ns))
            out.back().second = lines;
        else
            out.push_back({static_cast<std::uint64_t>(ns), lines});
    }
    return out;
}

ReplayFindings judged(const Traffic& t, bool asRun) {
    ReplaySettings settings;
    settings.start = StartState::Reset;
    CaptureReplay replay(settings, nullptr);
    const auto c = changes(t);
    if (asRun) {
        std::size_t i = 0;
        replay.linesRun([&](std::uint64_t& fs, std::uint8_t& lines) {
            if (i == c.size()) return false;
            fs = c[i].first * timing::kNs;
            lines = c[i].second;
            ++i;
            return true;
        });
    } else {
        for (const auto& [ns, lines] : c) replay.linesAt(ns * timing::kNs, lines);
    }
    replay.finish(c.back().first * timing::kNs + timing::kMs);
    return replay.findings();
}

struct ShortPathCase {
    const char* name;
    FindingKind kind;
    std::uint64_t atNs;  // the edge that breaks it
    const char* measured;
    void (*breakIt)(Traffic&);
};

// Bit 20 is the fifth bit of the third byte; every interval but the one
// broken keeps its limit (setup 300 ns, hold 700, high 500, low 500, cycle
// 1000 elsewhere).
const ShortPathCase kShortPathCases[] = {
    // SDIN 50 ns before the rise.
    {"SdinSetup", FindingKind::SdinSetup, 3000 + 20 * 1000 + 300, "measured 50 ns", [](Traffic& t) { t.moved[20] = {250, 300, 800}; }},
    // Bit 21's SDIN 50 ns after bit 20's rise, while SCLK is still high.
    {"SdinHold", FindingKind::SdinHold, 3000 + 20 * 1000 + 350, "measured 50 ns", [](Traffic& t) { t.moved[21] = {-650, 300, 800}; }},
    // SCLK high for 50 ns.
    {"ClockHigh", FindingKind::ClockHigh, 3000 + 20 * 1000 + 350, "measured 50 ns", [](Traffic& t) { t.moved[20] = {0, 300, 350}; }},
    // Bit 19's fall 50 ns before bit 20's rise.
    {"ClockLow", FindingKind::ClockLow, 3000 + 20 * 1000 + 300, "measured 50 ns", [](Traffic& t) { t.moved[19] = {0, 300, 1250}; }},
    // High 100, low 100: a 200 ns cycle, each phase on its limit.
    {"ClockFast", FindingKind::ClockFast, 3000 + 20 * 1000 - 500, "measured 200 ns",
     [](Traffic& t) {
         t.moved[19] = {0, 300, 400};
         t.moved[20] = {-600, -500, 800};
     }},
    // D/C rises 50 ns before the second byte's eighth rise.
    {"DcSetup", FindingKind::DcSetup, 3000 + 15 * 1000 + 300, "measured 50 ns",
     [](Traffic& t) { t.dcHighNs = 3000 + 15 * 1000 + 250; }},
};

class ShortPath : public ::testing::TestWithParam<ShortPathCase> {};

TEST_P(ShortPath, FindsTheRuleBrokenMidTransferOnceAtItsEdge) {
    const ShortPathCase& c = GetParam();
    Traffic broken;
    c.breakIt(broken);
    for (const bool asRun : {false, true}) {
        SCOPED_TRACE(asRun ? "as a run" : "one by one");
        const ReplayFindings clean = judged(Traffic{}, asRun);
        EXPECT_EQ(clean.total(), 0u) << clean.report(0);
        const ReplayFindings f = judged(broken, asRun);
        EXPECT_EQ(f.entry(c.kind).count, 1u) << f.report(0);
        EXPECT_EQ(f.entry(c.kind).firstFs, c.atNs * timing::kNs) << f.report(0);
        EXPECT_EQ(f.entry(c.kind).detail, c.measured);
        EXPECT_EQ(f.total(), 1u) << f.report(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ShortPath, ::testing::ValuesIn(kShortPathCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux
