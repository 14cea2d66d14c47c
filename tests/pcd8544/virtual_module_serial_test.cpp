// The emulated module's serial input: which clock edges count (chip
// enable, reset), where a byte starts and ends, and when D/C is read.
#include "pcd8544/virtual_module.h"

#include <gtest/gtest.h>

#include <string>

#include "module_fixture.h"

namespace vitrolux {
namespace {

TEST_F(ModuleTest, ClockIgnoredWhileChipEnableHigh) {
    powerAndReset();
    lines().Set_SCE(1);
    clockBits(0x21, 8);
    EXPECT_EQ(module->bytesReceived(), 0u);
    EXPECT_TRUE(module->registers().PD);
}

TEST_F(ModuleTest, ChipEnableRaisedMidByteDropsThePartialByte) {
    powerOn();
    lines().Set_SCE(0);
    lines().Set_DC(0);
    clockBits(0xFF, 5);  // would read as 0xF8 | 0x05 if the bits were kept
    lines().Set_SCE(1);
    EXPECT_EQ(module->pendingBits(), 0);
    command(0x0D);  // inverse video
    EXPECT_EQ(module->bytesReceived(), 7u);
    EXPECT_EQ(displayMode(module->registers()), DisplayMode::Inverse);
    EXPECT_EQ(module->ignoredCommands(), 0u);
}

TEST_F(ModuleTest, ResetMidByteDropsItAndResets) {
    powerOn();
    command(0x22);  // vertical addressing
    command(0x85);  // X 5
    lines().Set_SCE(0);
    lines().Set_DC(1);
    clockBits(0xAA, 4);
    lines().Set_RES(0);
    EXPECT_EQ(module->registers(), Pcd8544Registers{});
    lines().Set_RES(1);
    // Chip enable still low: the next eight bits are a whole new byte.
    clockBits(0x3C, 8);
    lines().Set_SCE(1);
    EXPECT_EQ(ramAt(0, 0), 0x3C);
    EXPECT_EQ(module->registers().X, 1);
    EXPECT_EQ(module->bytesReceived(), 6u + 2u + 1u);
}

TEST_F(ModuleTest, ClockIgnoredWhileResetHeldLow) {
    powerOn();
    lines().Set_RES(0);
    command(0x20);
    EXPECT_EQ(module->bytesReceived(), 6u);
    EXPECT_TRUE(module->registers().PD);
}

TEST_F(ModuleTest, BytesFollowEachOtherWhileChipEnableStaysLow) {
    powerOn();
    lines().Set_SCE(0);
    lines().Set_DC(1);
    clockBits(0x81, 8);
    clockBits(0x7E, 8);
    EXPECT_EQ(ramAt(0, 0), 0x81);
    EXPECT_EQ(ramAt(1, 0), 0x7E);
}

// D/C is read with the eighth rising clock edge: its level there decides the
// byte's kind, whatever it was before or becomes after.
struct DcCase {
    const char* name;
    int dcHighFromBit;   // D/C goes high just before this bit's rising edge (8 = never)
    bool dropAfterEdge;  // D/C back low after the eighth rising edge, SCLK still high
    bool expectData;
};

class DcSampling : public ModuleTest, public ::testing::WithParamInterface<DcCase> {};

TEST_P(DcSampling, ReadWithTheEighthBit) {
    const DcCase c = GetParam();
    powerOn();
    const std::uint8_t byte = 0x24;  // as a command: power-down
    lines().Set_SCE(0);
    lines().Set_DC(0);
    for (int bit = 0; bit < 8; ++bit) {
        if (bit == c.dcHighFromBit) lines().Set_DC(1);
        lines().Set_SDIN((byte >> (7 - bit)) & 1);
        lines().Set_SCLK(1);
        if (bit == 7 && c.dropAfterEdge) lines().Set_DC(0);
        lines().Set_SCLK(0);
    }
    lines().Set_SCE(1);
    // As data the byte lands at (0, 0) and moves X on; as a command it
    // sets power-down.
    EXPECT_EQ(module->registers().PD, !c.expectData);
    EXPECT_EQ(module->registers().X, c.expectData ? 1 : 0);
    if (c.expectData) {
        EXPECT_EQ(ramAt(0, 0), byte);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DcSampling,
    ::testing::Values(DcCase{"HighThroughout", 0, false, true},
                      DcCase{"RaisedBeforeEighthBit", 7, false, true},
                      DcCase{"HighUntilEighthEdgeThenDropped", 0, true, true},
                      DcCase{"LowThroughout", 8, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ModuleTest, RaisedAfterTheEighthEdgeDoesNotCount) {
    powerOn();
    lines().Set_SCE(0);
    lines().Set_DC(0);
    clockBits(0x24, 7);
    lines().Set_SDIN(0);
    lines().Set_SCLK(1);
    lines().Set_DC(1);  // too late for this byte
    lines().Set_SCLK(0);
    lines().Set_SCE(1);
    EXPECT_TRUE(module->registers().PD);
    EXPECT_EQ(module->registers().X, 0);
}

TEST_F(ModuleTest, SeveralLinesInOneWriteTakeEffectInOrder) {
    powerOn();
    // SCE falling, D/C, SDIN and the rising clock edge in one write: the
    // edge counts, with the new data levels.
    module->writeData(pin::VDD | pin::RES | pin::SCE);
    module->writeData(pin::VDD | pin::RES | pin::DC | pin::SDIN | pin::SCLK);
    EXPECT_EQ(module->pendingBits(), 1);
    // RES low together with a clock edge: the edge is lost with the byte.
    module->writeData(pin::VDD | pin::DC | pin::SDIN);
    module->writeData(pin::VDD | pin::DC | pin::SDIN | pin::SCLK);
    EXPECT_EQ(module->pendingBits(), 0);
    EXPECT_EQ(module->registers(), Pcd8544Registers{});
}

}  // namespace
}  // namespace vitrolux
