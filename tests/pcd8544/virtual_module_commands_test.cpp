// The emulated module's instruction decoder and its RAM address counter,
// addresses out of range included.
#include "pcd8544/virtual_module.h"

#include <gtest/gtest.h>

#include <string>

#include "lcdlink/frame_upload.h"
#include "module_fixture.h"

namespace vitrolux {
namespace {

// Commands decoded by instruction set; reserved and undefined bytes change
// nothing.
struct CommandCase {
    // Also feeds the name generator at the instantiation, so it must stay a valid gtest name.
    const char* name;
    bool extended;
    // Sent with D/C low after the set-up; its meaning depends on which instruction set is active.
    std::uint8_t byte;
    // Checks the registers after the byte; with nullptr, they must equal the snapshot taken just
    // before it. Captureless lambdas in the table convert to this pointer.
    void (*expect)(const Pcd8544Registers&);
    // Whether ignoredCommands must rise by exactly one for this byte.
    bool ignored;
};

class Commands : public ModuleTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, DecodedInTheirSet) {
    const CommandCase c = GetParam();
    // Starts from reset registers with no bytes counted, so the set-up below decides the whole
    // state.
    powerAndReset();
    command(0x20);  // active, basic set
    // The byte the glass tests use for the normal display mode.
    command(0x0C);
    // 0x21 enters the extended set for the cases that need it.
    if (c.extended) command(0x21);
    // Snapshot after the set-up, so only the effect of c.byte is compared.
    Pcd8544Registers expected = module->registers();
    // The counter is cumulative; the difference isolates this one byte.
    const std::uint64_t ignoredBefore = module->ignoredCommands();
    command(c.byte);
    if (c.expect != nullptr) {
        c.expect(module->registers());
    } else {
        EXPECT_EQ(module->registers(), expected);
    }
    EXPECT_EQ(module->ignoredCommands() - ignoredBefore, c.ignored ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    ::testing::Values(
        CommandCase{"Nop", false, 0x00, nullptr, false},
        CommandCase{"NopExtended", true, 0x00, nullptr, false},
        CommandCase{"FunctionSetAllBits", false, 0x27,
                    [](const Pcd8544Registers& r) {
                        // 0x27 carries all three function-set bits at once.
                        EXPECT_TRUE(r.PD);
                        EXPECT_TRUE(r.V);
                        EXPECT_TRUE(r.H);
                    },
                    false},
        CommandCase{"FunctionSetFromExtended", true, 0x22,
                    [](const Pcd8544Registers& r) {
                        // Function set is decoded in the extended set too; 0x22 sets V and clears
                        // PD and H.
                        EXPECT_FALSE(r.PD);
                        EXPECT_TRUE(r.V);
                        EXPECT_FALSE(r.H);
                    },
                    false},
        CommandCase{"SetX", false, 0x80 | 42, [](const Pcd8544Registers& r) { EXPECT_EQ(r.X, 42); },
                    false},
        CommandCase{"SetXIsVopInExtendedSet", true, 0x80 | 42,
                    [](const Pcd8544Registers& r) {
                        // The same 0x80 | 42 that sets X in the basic set writes Vop here, while X
                        // keeps its reset value.
                        EXPECT_EQ(r.Vop, 42);
                        EXPECT_EQ(r.X, 0);
                    },
                    false},
        CommandCase{"SetY", false, 0x45, [](const Pcd8544Registers& r) { EXPECT_EQ(r.Y, 5); },
                    false},
        CommandCase{"DisplayAllOn", false, 0x09,
                    [](const Pcd8544Registers& r) {
                        EXPECT_EQ(displayMode(r), DisplayMode::AllOn);
                    },
                    false},
        CommandCase{"TemperatureControl", true, 0x07,
                    [](const Pcd8544Registers& r) { EXPECT_EQ(r.TC, 3); }, false},
        CommandCase{"Bias", true, 0x15, [](const Pcd8544Registers& r) { EXPECT_EQ(r.BS, 5); },
                    false},
        CommandCase{"SetYReservedInExtendedSet", true, 0x42, nullptr, true},
        CommandCase{"DisplayControlReservedInExtendedSet", true, 0x08, nullptr, true},
        CommandCase{"TemperatureReservedInBasicSet", false, 0x06, nullptr, true},
        CommandCase{"BiasReservedInBasicSet", false, 0x13, nullptr, true},
        CommandCase{"DisplayControlWithBitOneSet", false, 0x0E, nullptr, true},
        CommandCase{"UndefinedFunctionPattern", false, 0x28, nullptr, true},
        CommandCase{"UndefinedYPattern", false, 0x48, nullptr, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ModuleTest, VerticalAddressingFillsColumnsAndWraps) {
    powerOn();
    command(0x22);  // vertical
    // X 82, one column before the last, 83.
    command(0x80 | 82);
    command(0x44);  // bank 4
    // (82,4) (82,5) (83,0) ... (83,5), then the last address wraps to (0,0).
    dataBytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(ramAt(82, 4), 1);
    EXPECT_EQ(ramAt(82, 5), 2);
    // Bytes 3 to 8 fill all six banks of column 83.
    for (int bank = 0; bank < kBanks; ++bank) EXPECT_EQ(ramAt(83, bank), 3 + bank);
    EXPECT_EQ(ramAt(0, 0), 9);
    EXPECT_EQ(module->registers().X, 0);
    // After the wrap to (0, 0), the ninth byte moved the counter one bank down, as vertical mode
    // steps Y before X.
    EXPECT_EQ(module->registers().Y, 1);
}

TEST_F(ModuleTest, HorizontalAddressingWrapsToNextBankThenToStart) {
    powerOn();
    command(0x80 | 83);
    // Last column of bank 2, so the second byte must land at column 0 of bank 3.
    command(0x42);
    dataBytes({0x11, 0x22});
    EXPECT_EQ(ramAt(83, 2), 0x11);
    EXPECT_EQ(ramAt(0, 3), 0x22);
    command(0x80 | 83);
    // The very last cell, bank 5 of column 83, so the next byte wraps to the first.
    command(0x45);
    dataBytes({0x33, 0x44});
    EXPECT_EQ(ramAt(83, 5), 0x33);
    EXPECT_EQ(ramAt(0, 0), 0x44);
}

// Addresses the data sheet does not allow: nothing outside the RAM is
// written, the byte is dropped and the counter re-enters the RAM at its
// next wrap.
struct OutOfRangeCase {
    const char* name;
    bool vertical;
    // Raw values for the X and Y fields, past the RAM's last column or bank.
    std::uint8_t x, y;
    int dropped;           // bytes that find no cell
    int landX, landBank;   // where the next byte lands
};

class OutOfRange : public ModuleTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRange, DropsBytesThenReentersRam) {
    const OutOfRangeCase c = GetParam();
    powerOn();
    const LcdRam zero{};
    // Power-on leaves noise in RAM; an all-zero upload makes any stray write visible and leaves
    // the counter at (0, 0).
    Upload_Frame(lines(), zero);
    // Vertical mode is chosen after the upload, so the upload itself runs in the mode powerOn
    // left.
    if (c.vertical) command(0x22);
    // Cast back to a byte after int promotion; x up to 127 fits the seven X bits.
    command(static_cast<std::uint8_t>(0x80 | c.x));
    command(static_cast<std::uint8_t>(0x40 | c.y));
    for (int i = 0; i < c.dropped; ++i) data(0xFF);
    // No dropped byte may reach any cell, not even by wrapping early.
    EXPECT_EQ(module->ram(), zero);
    data(0x5A);
    LcdRam expected{};
    // RAM is bank-major: bank times kColumns, plus the column.
    expected[c.landBank * kColumns + c.landX] = 0x5A;
    EXPECT_EQ(module->ram(), expected);
}

// YSixHorizontal starts at (0, 6), walks all 84 columns of a bank that does not exist, then wraps
// to (0, 0); YSevenVertical drops one byte at (10, 7) and re-enters at column 11, bank 0.
INSTANTIATE_TEST_SUITE_P(
    Table, OutOfRange,
    ::testing::Values(OutOfRangeCase{"XPastEndHorizontal", false, 100, 2, 1, 0, 3},
                      OutOfRangeCase{"XMaxHorizontalLastBank", false, 127, 5, 1, 0, 0},
                      OutOfRangeCase{"YSixHorizontal", false, 0, 6, 84, 0, 0},
                      OutOfRangeCase{"YSevenVertical", true, 10, 7, 1, 11, 0},
                      OutOfRangeCase{"XPastEndVertical", true, 90, 0, 6, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux
