// The bus devices' queue: supply and reset levels and byte runs, in order,
// as the line decoder reads them, whether the writes come one by one or in
// blocks.
#include "devices/bus_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace vitrolux {
namespace {

using pin::DC;
using pin::RES;
using pin::SCE;
using pin::SCLK;
using pin::SDIN;
using pin::VDD;

// The writes that clock `byte` in with SCE low, as Send_Byte does.
std::vector<std::uint8_t> byteWrites(std::uint8_t base, std::uint8_t byte, bool dc) {
    std::vector<std::uint8_t> w;
    std::uint8_t lines = static_cast<std::uint8_t>((base & ~SCE) | (dc ? DC : 0));
    w.push_back(lines);
    for (int n = 7; n >= 0; --n) {
        lines = static_cast<std::uint8_t>(((byte >> n) & 1) ? lines | SDIN : lines & ~SDIN);
        w.push_back(lines);
        w.push_back(lines | SCLK);
        w.push_back(lines);
    }
    w.push_back(lines | SCE);
    return w;
}

struct Step {
    BusStep::Kind kind;
    std::uint8_t levels;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Step&) const = default;
};

std::vector<Step> stepsOf(const BusQueue& q) {
    std::vector<Step> out;
    for (const BusStep& s : q.steps()) {
        Step step{s.kind, s.levels, {}};
        if (s.kind == BusStep::Kind::Bytes)
            step.bytes.assign(q.bytes().begin() + s.first, q.bytes().begin() + s.first + s.count);
        out.push_back(step);
    }
    return out;
}

std::vector<std::uint8_t> session() {
    const std::uint8_t on = VDD | SCE | RES;
    std::vector<std::uint8_t> w = {0x00, VDD, VDD | SCE, on, VDD | SCE, on};
    for (auto [b, dc] : {std::pair{0x21, false}, {0x80, false}, {0xAA, true}, {0x55, true},
                         {0x40, false}}) {
        const auto bw = byteWrites(on, static_cast<std::uint8_t>(b), dc);
        w.insert(w.end(), bw.begin(), bw.end());
    }
    // Half a byte, then the supply goes with RES still high.
    const auto half = byteWrites(on, 0xFF, true);
    w.insert(w.end(), half.begin(), half.begin() + 10);
    w.push_back(RES);
    w.push_back(RES | VDD);  // the supply back with RES high: no reset
    return w;
}

const std::vector<Step> kExpected = {
    {BusStep::Kind::Lines, VDD, {}},        // supplied, held in reset
    {BusStep::Kind::Lines, VDD | RES, {}},  // reset left
    {BusStep::Kind::Lines, VDD, {}},        // reset pulse
    {BusStep::Kind::Lines, VDD | RES, {}},
    {BusStep::Kind::Bytes, 0, {0x21, 0x80}},
    {BusStep::Kind::Bytes, DC, {0xAA, 0x55}},
    {BusStep::Kind::Bytes, 0, {0x40}},
    {BusStep::Kind::Lines, 0, {}},          // supply off: RES not driven high
    {BusStep::Kind::Lines, VDD | RES, {}},
};

TEST(BusQueue, StepsInOrderWriteByWrite) {
    BusQueue q;
    for (std::uint8_t v : session()) q.write(v);
    EXPECT_EQ(stepsOf(q), kExpected);
}

TEST(BusQueue, TheSameStepsFromBlocksOfAnySize) {
    const std::vector<std::uint8_t> w = session();
    for (std::size_t block : {2u, 7u, 26u, 1000u}) {
        BusQueue q;
        for (std::size_t i = 0; i < w.size(); i += block)
            q.write(w.data() + i, std::min(block, w.size() - i));
        EXPECT_EQ(stepsOf(q), kExpected) << "blocks of " << block;
    }
}

}  // namespace
}  // namespace vitrolux
