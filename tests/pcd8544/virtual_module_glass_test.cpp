// What the emulated module's glass shows: each display mode, RAM written
// in power-down, and the darkness that Vop and the bias give.
#include "pcd8544/virtual_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case_name.h"
#include "lcdlink/frame_upload.h"
#include "module_fixture.h"

namespace vitrolux {
namespace {

// The glass for each display mode over a RAM with every other column dark.
class GlassTest : public ModuleTest {
protected:
    void SetUp() override {
        powerOn();
        LcdRam stripes{};
        for (int i = 0; i < kRamBytes; ++i) stripes[i] = (i % kColumns) % 2 == 0 ? 0xFF : 0x00;
        Upload_Frame(lines(), stripes);
    }
    GlassImage glass() const {
        GlassImage g;
        module->renderGlass(g);
        return g;
    }
};

struct ModeCase {
    const char* name;
    std::uint8_t command;
    int darkColumn0;  // expected level of even columns: 1 on, 0 off, -1 clear
    int darkColumn1;  // odd columns
};

class DisplayModes : public GlassTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayModes, GlassFollowsMode) {
    const ModeCase c = GetParam();
    command(c.command);
    const GlassLevels levels = glassLevels(module->registers());
    auto expectLevel = [&](int which) -> int {
        if (which < 0) return 0;
        return static_cast<int>(std::lround((which ? levels.on : levels.off) * 255));
    };
    const GlassImage g = glass();
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(g[y * kColumns + x], expectLevel(x % 2 == 0 ? c.darkColumn0 : c.darkColumn1))
                << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModes,
                         ::testing::Values(ModeCase{"Blank", 0x08, 0, 0},
                                           ModeCase{"Normal", 0x0C, 1, 0},
                                           ModeCase{"AllOn", 0x09, 1, 1},
                                           ModeCase{"Inverse", 0x0D, 0, 1},
                                           ModeCase{"PowerDown", 0x24, -1, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GlassTest, RamWrittenInPowerDownShowsWhenActiveAgain) {
    command(0x24);
    command(0x80);
    command(0x40);
    dataBytes({0x00, 0xFF});  // swap the first two columns' stripes
    command(0x20);
    const GlassImage g = glass();
    EXPECT_LT(g[0], 64);
    EXPECT_GT(g[1], 192);
}

// Darkness follows VLCD from Vop: too low and nothing shows, about 72 a
// clean picture, too high and the background darkens.
struct VopCase {
    std::uint8_t vop;
    double minOn, maxOn, minOff, maxOff;
};

class Contrast : public ::testing::TestWithParam<VopCase> {};

TEST_P(Contrast, LevelsFollowVop) {
    const VopCase c = GetParam();
    Pcd8544Registers r;
    r.PD = false;
    r.BS = 3;
    r.Vop = c.vop;
    const GlassLevels l = glassLevels(r);
    EXPECT_GE(l.on, c.minOn);
    EXPECT_LE(l.on, c.maxOn);
    EXPECT_GE(l.off, c.minOff);
    EXPECT_LE(l.off, c.maxOff);
}

INSTANTIATE_TEST_SUITE_P(Table, Contrast,
                         ::testing::Values(VopCase{0, 0, 0.001, 0, 0.001},     // generator off
                                           VopCase{30, 0, 0.02, 0, 0.01},      // nothing shows
                                           VopCase{72, 0.85, 1, 0, 0.15},      // clean picture
                                           VopCase{110, 0.95, 1, 0.9, 1}), ::vitrolux::testing::CaseName{});    // all dark

TEST(Vlcd, FollowsTheDataSheetFormula) {
    EXPECT_DOUBLE_EQ(vlcd(0), 0.0);
    EXPECT_NEAR(vlcd(1), 3.12, 1e-9);
    EXPECT_NEAR(vlcd(72), 7.38, 1e-9);
    EXPECT_NEAR(vlcd(127), 10.68, 1e-9);
}

TEST(Bias, AwayFromTheMultiplexRateLosesContrast) {
    Pcd8544Registers r;
    r.Vop = 72;
    r.BS = 3;
    const GlassLevels matched = glassLevels(r);
    r.BS = 7;  // 1/4 bias, meant for 1:8
    const GlassLevels mismatched = glassLevels(r);
    EXPECT_LT(mismatched.on - mismatched.off, (matched.on - matched.off) / 2);
}

}  // namespace
}  // namespace vitrolux
