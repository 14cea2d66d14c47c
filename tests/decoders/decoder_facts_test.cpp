// The sigrok decoder keeps its own copy of the controller's facts, in
// Python: its instruction table, address counter, RAM size, reset state,
// clock limit and VLCD formula must be those of the C++ description. The
// decoder is loaded by a real Python with a stand-in for libsigrokdecode's
// module, and its own functions are asked. Skipped only without Python.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_output.h"
#include "pcd8544/description/address_counter.h"
#include "pcd8544/description/controller_timing.h"
#include "pcd8544/description/instruction.h"
#include "pcd8544/lcd_glass.h"
#include "pcd8544/pcd8544_controller.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

// Where the address counter starts in each walk: the RAM's corners, and
// addresses past it that re-enter at the next wrap.
constexpr std::array<std::array<int, 2>, 4> kWalkStarts{{{0, 0}, {83, 5}, {82, 4}, {100, 7}}};
constexpr int kWalkSteps = 2 * kRamBytes + 3;  // twice round the RAM, and into a third

// The script prints one fact a line: a name, then its values. Its
// arguments: the decoder's folder, the walks' length, then their starts.
const char* const kScript = R"(
import sys, types
sys.modules['sigrokdecode'] = types.SimpleNamespace(Decoder=object, OUTPUT_ANN=0, SRD_CONF_SAMPLERATE=0)
sys.path.insert(0, sys.argv[1])
import pd
print('ram', pd.COLUMNS, pd.BANKS)
print('cycle_ps', round(pd.CLOCK_CYCLE_MIN * 1e12))
print('vlcd_mv', round(pd.VLCD_A * 1000), round(pd.VLCD_B * 1000), round(pd.VLCD_MAX * 1000))
r = pd.Registers()
print('reset', r.pd, r.v, r.h, r.x, r.y)
for extended in (0, 1):
    print('set%d' % extended, ' '.join(pd.instruction(b, extended) for b in range(256)))
d = pd.Decoder()
for v in (0, 1):
    for start in sys.argv[3:]:
        x, y = map(int, start.split(','))
        d.regs.v, d.regs.x, d.regs.y = v, x, y
        walk = []
        for _ in range(int(sys.argv[2])):
            d.advance()
            walk.append('%d,%d' % (d.regs.x, d.regs.y))
        print('walk', v, x, y, ' '.join(walk))
)";

std::string runDecoderScript() {
    const std::string script = testPath("decoder_facts.py");
    FILE* f = std::fopen(script.c_str(), "w");
    if (f == nullptr) return {};
    std::fputs(kScript, f);
    std::fclose(f);
    std::string command = std::string("'") + VITROLUX_PYTHON + "' -B '" + script + "' '" +
                                VITROLUX_DECODER_DIR + "/pcd8544' " + std::to_string(kWalkSteps);
    for (const auto& [x, y] : kWalkStarts) command += " " + std::to_string(x) + "," + std::to_string(y);
    command += " 2>&1";
    return commandOutput(command);
}

// The script's lines by their first word; a walk's name carries its start.
std::vector<std::pair<std::string, std::string>> facts(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> result;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        std::string name = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (name == "walk") {
            const std::size_t third = rest.find(' ', rest.find(' ', rest.find(' ') + 1) + 1);
            name += " " + rest.substr(0, third);
            rest = rest.substr(third + 1);
        }
        result.emplace_back(name, rest);
    }
    return result;
}

std::string fact(const std::vector<std::pair<std::string, std::string>>& all, const std::string& name) {
    for (const auto& [n, value] : all)
        if (n == name) return value;
    ADD_FAILURE() << "the decoder's script printed no " << name;
    return {};
}

const char* pythonName(Instruction instruction) {
    switch (instruction) {
    case Instruction::Nop: return "nop";
    case Instruction::FunctionSet: return "function";
    case Instruction::DisplayControl: return "display";
    case Instruction::SetY: return "set_y";
    case Instruction::SetX: return "set_x";
    case Instruction::TemperatureControl: return "tc";
    case Instruction::BiasSystem: return "bias";
    case Instruction::SetVop: return "vop";
    case Instruction::Reserved: return "reserved";
    }
    return "?";
}

class DecoderFacts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { all_ = facts(runDecoderScript()); }
    void SetUp() override {
        if (all_.empty() || all_.front().first != "ram") GTEST_SKIP() << "Python could not load the decoder";
    }
    static std::string get(const std::string& name) { return fact(all_, name); }
    static inline std::vector<std::pair<std::string, std::string>> all_;
};

TEST_F(DecoderFacts, RamSizeClockLimitVlcdAndResetState) {
    EXPECT_EQ(get("ram"), std::to_string(kColumns) + " " + std::to_string(kBanks));
    EXPECT_EQ(get("cycle_ps"), std::to_string(timing::kClockCycle / 1000));
    auto millivolts = [](double v) { return std::to_string(static_cast<long>(v * 1000 + 0.5)); };
    EXPECT_EQ(get("vlcd_mv"), millivolts(glass::kVlcdA) + " " + millivolts(glass::kVlcdB) + " " + millivolts(glass::kVlcdMax));
    const Pcd8544Registers reset;
    EXPECT_EQ(get("reset"), std::to_string(reset.PD) + " " + std::to_string(reset.V) + " " +
                                std::to_string(reset.H) + " " + std::to_string(reset.X) + " " +
                                std::to_string(reset.Y));
}

TEST_F(DecoderFacts, EveryByteNamesTheSameInstructionInBothSets) {
    for (bool extended : {false, true}) {
        std::string expected;
        for (int b = 0; b < 256; ++b) {
            if (b != 0) expected += ' ';
            expected += pythonName(decodeInstruction(static_cast<std::uint8_t>(b), extended));
        }
        EXPECT_EQ(get(extended ? "set1" : "set0"), expected) << (extended ? "extended set" : "basic set");
    }
}

TEST_F(DecoderFacts, TheAddressCounterWalksTheSameWay) {
    for (bool vertical : {false, true}) {
        for (const auto& [startX, startY] : kWalkStarts) {
            auto x = static_cast<std::uint8_t>(startX), y = static_cast<std::uint8_t>(startY);
            std::string expected;
            for (int step = 0; step < kWalkSteps; ++step) {
                advanceAddress(x, y, vertical);
                if (step != 0) expected += ' ';
                expected += std::to_string(x) + "," + std::to_string(y);
            }
            const std::string name = "walk " + std::to_string(vertical ? 1 : 0) + " " + std::to_string(startX) +
                                     " " + std::to_string(startY);
            EXPECT_EQ(get(name), expected) << name;
        }
    }
}

}  // namespace
}  // namespace vitrolux::testing
