#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lcdlink/pin_map.h"
#include "pcd8544/line_decoder.h"

namespace vitrolux {
namespace {

// Writes down everything the decoder tells, with the lines it shows at
// that moment.
struct EventLog {
    std::vector<std::string> events;
    LineDecoder<EventLog>* decoder = nullptr;

    void add(const std::string& what) {
        events.push_back(what + " @" + std::to_string(decoder->lines()));
    }
    void supplyChanged(bool on) { add(on ? "supply on" : "supply off"); }
    void resetEntered() { add("reset"); }
    void resetLeft() { add("reset left"); }
    void byteReceived(std::uint8_t byte, bool dc) {
        add("byte " + std::to_string(byte) + (dc ? " data" : " command"));
    }
    void byteCut(int bits, ByteCutCause cause) {
        add("cut " + std::to_string(bits) + " " + std::to_string(static_cast<int>(cause)));
    }
};

std::vector<std::string> decodeInBlocks(const std::vector<std::uint8_t>& writes, std::size_t block) {
    EventLog log;
    LineDecoder<EventLog> decoder(log);
    log.decoder = &decoder;
    for (std::size_t i = 0; i < writes.size(); i += block)
        decoder.write(writes.data() + i, std::min(block, writes.size() - i));
    log.add("end, " + std::to_string(decoder.pendingBits()) + " bits pending");
    return log.events;
}

// Serial traffic as a sender makes it (SDIN set, clock up, clock down, D/C
// changing between bytes), mixed with rarer supply, reset and chip-enable
// changes that cut bytes short: a block of writes must tell exactly what
// the same writes tell one at a time, wherever the blocks are cut.
TEST(LineDecoderBlocks, TellTheSameAsSingleWrites) {
    std::mt19937 gen(7);
    std::vector<std::uint8_t> writes;
    std::uint8_t lines = 0;
    for (int n = 0; n < 60000; ++n) {
        const auto r = static_cast<unsigned>(gen() % 1000);
        std::uint8_t mask = pin::SCLK;
        if (r < 350) mask = pin::SDIN;
        else if (r < 400) mask = pin::DC;
        else if (r < 405) mask = pin::SCE;
        else if (r < 407) mask = pin::RES;
        else if (r < 408) mask = pin::VDD;
        lines ^= mask;
        writes.push_back(lines);
    }
    const std::vector<std::string> single = decodeInBlocks(writes, 1);
    std::size_t bytes = 0, cuts = 0;
    for (const std::string& e : single) {
        bytes += e.rfind("byte", 0) == 0;
        cuts += e.rfind("cut", 0) == 0;
    }
    ASSERT_GT(bytes, 200u);  // the traffic exercises both paths
    ASSERT_GT(cuts, 20u);
    for (std::size_t block : {3u, 8u, 13u, 64u, 1000u})
        EXPECT_EQ(decodeInBlocks(writes, block), single) << "blocks of " << block;
}

}  // namespace
}  // namespace vitrolux
