/*
 * Tests the emulated PCD8544 module end to end through the ModuleTest fixture, whose helpers power
 * it, drive its lines and send command and data bytes, then inspect registers, RAM, byte counters
 * and the rendered glass. Each fixture test starts with powerOn, which leaves the chip active with
 * six bytes counted, or with powerAndReset, which leaves PD set and no bytes counted. Upload_Frame
 * writes a whole frame over the same lines, and glassLevels and renderGlass turn registers and RAM
 * into pixel levels. Counters are cumulative over a test, so expectations add in the power-on
 * bytes or compare differences.
 */
#include "pcd8544/virtual_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/workbench.h"
#include "module_fixture.h"
#include "case_name.h"

namespace vitrolux {
namespace {

LcdRam randomFrame(unsigned seed) {
    // Fixed seed, so a failing frame is the same on every run.
    std::mt19937 gen(seed);
    LcdRam ram;
    for (auto& b : ram) b = static_cast<std::uint8_t>(gen());
    return ram;
}

TEST_F(ModuleTest, FrameAfterPowerOnLandsInRam) {
    powerOn();
    const Pcd8544Registers& r = module->registers();
    EXPECT_FALSE(r.PD);
    EXPECT_FALSE(r.H);
    EXPECT_FALSE(r.V);
    EXPECT_EQ(displayMode(r), DisplayMode::Normal);
    // These are the register values the fixture's power-on sequence leaves behind.
    EXPECT_EQ(r.Vop, 72);
    EXPECT_EQ(r.TC, 2);
    EXPECT_EQ(r.BS, 3);

    bench.picture.LCD_Ram = randomFrame(7);
    Upload_Frame(lines(), bench.picture.LCD_Ram);
    EXPECT_EQ(module->ram(), bench.picture.LCD_Ram);
    // Six bytes from powerOn plus the 516 bytes Upload_Frame sends, none of them ignored.
    EXPECT_EQ(module->bytesReceived(), 6u + 516u);
    EXPECT_EQ(module->ignoredCommands(), 0u);
    // The last data byte wrapped the counter back to the first cell.
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 0);
}

// The program's own power-on, waits and all, read by the emulated chip:
// the greeting in LCD_Ram is what the module shows.
TEST(ModuleWithProgram, PowerOnShowsTheGreeting) {
    // Each read of the clock moves it on by one, so time advances only as the program asks for it,
    // which lets its waits finish.
    struct StepTicks : TickSource {
        std::uint32_t tickMs() override { return now++; }
        std::uint32_t now = 0;
    } ticks;
    Workbench bench(ticks);
    auto device = std::make_unique<VirtualModule>();
    // Raw pointer taken before ownership moves into setDevice, so the module can still be
    // inspected afterwards.
    VirtualModule* module = device.get();
    bench.VicLPT.setDevice(1, std::move(device));
    // The port number must match the slot the device was placed in.
    ASSERT_TRUE(Open_Port(bench, 1));
    Power_On_Module(bench);
    EXPECT_TRUE(module->defined());
    EXPECT_EQ(module->ram(), bench.picture.LCD_Ram);
    EXPECT_NE(bench.picture.LCD_Ram, LcdRam{});
    EXPECT_EQ(module->ignoredCommands(), 0u);
    GlassImage glass;
    module->renderGlass(glass);
    // A glass value above 128 counts as dark; the dark pixels must be exactly the cells set to 1
    // in Pixel_Grid.
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(glass[y * kColumns + x] > 128,
                      bench.picture.Pixel_Grid[cellIndex(x, y)] == 1)
                << "pixel " << x << "," << y;
}

TEST_F(ModuleTest, SupplyOffStopsEverythingAndClearsTheGlass) {
    powerOn();
    // Drops the supply; from here the module reports not supplied and counts no further bytes.
    Lines_Off(bench);
    EXPECT_FALSE(module->supplied());
    const std::uint64_t before = module->bytesReceived();
    command(0x20);
    data(0xFF);
    EXPECT_EQ(module->bytesReceived(), before);
    GlassImage glass;
    module->renderGlass(glass);
    // An unsupplied glass is all zero, whatever the RAM held.
    EXPECT_TRUE(std::all_of(glass.begin(), glass.end(), [](auto d) { return d == 0; }));
}

TEST_F(ModuleTest, SupplyWithoutResetLeavesNoiseUntilReset) {
    // RES already high when the supply rises: no reset reaches the chip.
    lines().Set_RES(1);
    // SCE high first, so raising the supply clocks nothing in.
    lines().Set_SCE(1);
    lines().Set_VDD(1);
    EXPECT_TRUE(module->supplied());
    EXPECT_FALSE(module->defined());
    std::size_t ones = 0;
    for (auto b : module->ram()) ones += std::bitset<8>(b).count();
    // Noise: neither a tidy blank nor all dark.
    EXPECT_GT(ones, kRamBytes * 8 * 3 / 10);
    EXPECT_LT(ones, kRamBytes * 8 * 7 / 10);
    GlassImage glass;
    module->renderGlass(glass);
    // Registers are still undefined, yet the noise shows: more than 500 pixels read dark.
    EXPECT_GT(std::count_if(glass.begin(), glass.end(), [](auto d) { return d > 128; }), 500);

    // RES clears the registers but not the RAM; the glass goes blank.
    const LcdRam noise = module->ram();
    // A low pulse on RES is the reset; registers return to their defaults while RAM keeps its
    // noise.
    lines().Set_RES(0);
    lines().Set_RES(1);
    EXPECT_TRUE(module->defined());
    EXPECT_EQ(module->registers(), Pcd8544Registers{});
    EXPECT_EQ(module->ram(), noise);
    module->renderGlass(glass);
    // Default registers have PD set, so the glass is blank over the noisy RAM.
    EXPECT_TRUE(std::all_of(glass.begin(), glass.end(), [](auto d) { return d == 0; }));
}

TEST_F(ModuleTest, EachPowerUpBringsOtherNoise) {
    powerAndReset();
    const LcdRam first = module->ram();
    Lines_Off(bench);
    powerAndReset();
    // Noise is drawn anew at each power-up, so two power-ups give different RAM.
    EXPECT_NE(module->ram(), first);
}

TEST_F(ModuleTest, ClockIgnoredWhileChipEnableHigh) {
    powerAndReset();
    lines().Set_SCE(1);
    // A whole command byte clocked with SCE high is neither counted nor obeyed: PD stays set from
    // reset.
    clockBits(0x21, 8);
    EXPECT_EQ(module->bytesReceived(), 0u);
    EXPECT_TRUE(module->registers().PD);
}

TEST_F(ModuleTest, ChipEnableRaisedMidByteDropsThePartialByte) {
    powerOn();
    lines().Set_SCE(0);
    lines().Set_DC(0);
    clockBits(0xFF, 5);  // would read as 0xF8 | 0x05 if the bits were kept
    // Raising SCE mid-byte throws away the five pending bits.
    lines().Set_SCE(1);
    EXPECT_EQ(module->pendingBits(), 0);
    command(0x0D);  // inverse video
    // Six power-on bytes plus 0x0D; the cut byte is not counted.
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
    // Registers return to defaults as soon as RES falls, before it rises again.
    EXPECT_EQ(module->registers(), Pcd8544Registers{});
    lines().Set_RES(1);
    // Chip enable still low: the next eight bits are a whole new byte.
    clockBits(0x3C, 8);
    lines().Set_SCE(1);
    // Reset cleared both the vertical mode and X 5 set above, so this data byte lands at (0, 0)
    // and advances X, not Y.
    EXPECT_EQ(ramAt(0, 0), 0x3C);
    EXPECT_EQ(module->registers().X, 1);
    // Six power-on bytes, the two commands and the new data byte; the four cut bits add nothing.
    EXPECT_EQ(module->bytesReceived(), 6u + 2u + 1u);
}

TEST_F(ModuleTest, ClockIgnoredWhileResetHeldLow) {
    powerOn();
    lines().Set_RES(0);
    // Sent while RES is low: not counted, and PD stays as reset left it.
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
    // In horizontal mode, consecutive data bytes go to neighbouring columns of the same bank.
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
    // Bits go most significant first; D/C changes only before a rising edge, except after the
    // eighth edge when dropAfterEdge is set.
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

// In HighUntilEighthEdgeThenDropped, the level after the eighth edge makes no difference;
// LowThroughout uses bit 8, which the loop never reaches, so D/C stays low.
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
    // The seven leading bits of 0x24 with D/C low; its last bit, 0, is sent by hand below.
    clockBits(0x24, 7);
    lines().Set_SDIN(0);
    lines().Set_SCLK(1);
    lines().Set_DC(1);  // too late for this byte
    lines().Set_SCLK(0);
    lines().Set_SCE(1);
    // Still read as the command: power-down set and nothing stored.
    EXPECT_TRUE(module->registers().PD);
    EXPECT_EQ(module->registers().X, 0);
}

TEST_F(ModuleTest, SeveralLinesInOneWriteTakeEffectInOrder) {
    powerOn();
    // SCE falling, D/C, SDIN and the rising clock edge in one write: the
    // edge counts, with the new data levels.
    module->writeData(pin::VDD | pin::RES | pin::SCE);
    // SCE is absent from this mask, so it falls in the same write as the rising SCLK, and the bit
    // still counts.
    module->writeData(pin::VDD | pin::RES | pin::DC | pin::SDIN | pin::SCLK);
    EXPECT_EQ(module->pendingBits(), 1);
    // RES low together with a clock edge: the edge is lost with the byte.
    module->writeData(pin::VDD | pin::DC | pin::SDIN);
    // The write before dropped RES as SCLK fell, so this rising edge arrives with the chip in
    // reset.
    module->writeData(pin::VDD | pin::DC | pin::SDIN | pin::SCLK);
    EXPECT_EQ(module->pendingBits(), 0);
    // The pending bit from above is gone and the registers are at their defaults.
    EXPECT_EQ(module->registers(), Pcd8544Registers{});
}

// Commands decoded by instruction set; reserved and undefined bytes change
// nothing.
struct CommandCase {
    const char* name;
    bool extended;
    std::uint8_t byte;
    // With nullptr, registers must equal the snapshot taken just before the byte; the table's
    // captureless lambdas convert to this pointer.
    void (*expect)(const Pcd8544Registers&);
    // Whether ignoredCommands must rise by exactly one for this byte.
    bool ignored;
};

class Commands : public ModuleTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, DecodedInTheirSet) {
    const CommandCase c = GetParam();
    powerAndReset();
    command(0x20);  // active, basic set
    // The byte the glass tests use for the normal display mode.
    command(0x0C);
    // 0x21 enters the extended set for the cases that need it.
    if (c.extended) command(0x21);
    // Snapshot after the set-up, so only the effect of c.byte is compared.
    Pcd8544Registers expected = module->registers();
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
                        EXPECT_TRUE(r.PD);
                        EXPECT_TRUE(r.V);
                        EXPECT_TRUE(r.H);
                    },
                    false},
        CommandCase{"FunctionSetFromExtended", true, 0x22,
                    [](const Pcd8544Registers& r) {
                        EXPECT_FALSE(r.PD);
                        // Function set is decoded in the extended set too, and clears H there.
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
    command(0x80 | 82);
    command(0x44);  // bank 4
    // (82,4) (82,5) (83,0) ... (83,5), then the last address wraps to (0,0).
    dataBytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(ramAt(82, 4), 1);
    EXPECT_EQ(ramAt(82, 5), 2);
    for (int bank = 0; bank < kBanks; ++bank) EXPECT_EQ(ramAt(83, bank), 3 + bank);
    EXPECT_EQ(ramAt(0, 0), 9);
    // After the wrap to (0, 0), the ninth byte moved the counter one bank down, as vertical mode
    // steps Y before X.
    EXPECT_EQ(module->registers().X, 0);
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
    std::uint8_t x, y;
    int dropped;           // bytes that find no cell
    int landX, landBank;   // where the next byte lands
};

class OutOfRange : public ModuleTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRange, DropsBytesThenReentersRam) {
    const OutOfRangeCase c = GetParam();
    powerOn();
    const LcdRam zero{};
    // Clears the power-on noise so any stray write shows, and leaves the counter at (0, 0).
    Upload_Frame(lines(), zero);
    if (c.vertical) command(0x22);
    // Cast back to a byte after int promotion; x up to 127 fits the seven X bits.
    command(static_cast<std::uint8_t>(0x80 | c.x));
    command(static_cast<std::uint8_t>(0x40 | c.y));
    for (int i = 0; i < c.dropped; ++i) data(0xFF);
    EXPECT_EQ(module->ram(), zero);
    data(0x5A);
    LcdRam expected{};
    // RAM is bank-major: bank times kColumns, plus the column.
    expected[c.landBank * kColumns + c.landX] = 0x5A;
    EXPECT_EQ(module->ram(), expected);
}

// XPastEndHorizontal drops the byte at column 100 of bank 2 and re-enters at column 0 of bank 3;
// XPastEndVertical walks six nonexistent banks of column 90 before wrapping to (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Table, OutOfRange,
    ::testing::Values(OutOfRangeCase{"XPastEndHorizontal", false, 100, 2, 1, 0, 3},
                      OutOfRangeCase{"XMaxHorizontalLastBank", false, 127, 5, 1, 0, 0},
                      OutOfRangeCase{"YSixHorizontal", false, 0, 6, 84, 0, 0},
                      OutOfRangeCase{"YSevenVertical", true, 10, 7, 1, 11, 0},
                      OutOfRangeCase{"XPastEndVertical", true, 90, 0, 6, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The glass for each display mode over a RAM with every other column dark.
class GlassTest : public ModuleTest {
protected:
    void SetUp() override {
        powerOn();
        LcdRam stripes{};
        // Even columns get 0xFF, so every row there is dark; odd columns get 0x00.
        for (int i = 0; i < kRamBytes; ++i) stripes[i] = (i % kColumns) % 2 == 0 ? 0xFF : 0x00;
        // The upload runs in the active normal mode that powerOn leaves.
        Upload_Frame(lines(), stripes);
    }
    GlassImage glass() const {
        GlassImage g;
        // Renders from the module's current registers and RAM on each call.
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
    // Expected levels come from the same registers the module renders with, so the test checks the
    // mapping from mode to pixels, not the contrast.
    const GlassLevels levels = glassLevels(module->registers());
    auto expectLevel = [&](int which) -> int {
        if (which < 0) return 0;
        // A level in [0, 1] scales to 0..255 with rounding; 0.9, for example, gives lround(229.5)
        // = 230.
        return static_cast<int>(std::lround((which ? levels.on : levels.off) * 255));
    };
    const GlassImage g = glass();
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(g[y * kColumns + x], expectLevel(x % 2 == 0 ? c.darkColumn0 : c.darkColumn1))
                << "pixel " << x << "," << y;
}

// 0x24 is a function set with PD, so the glass reads clear everywhere.
INSTANTIATE_TEST_SUITE_P(Table, DisplayModes,
                         ::testing::Values(ModeCase{"Blank", 0x08, 0, 0},
                                           ModeCase{"Normal", 0x0C, 1, 0},
                                           ModeCase{"AllOn", 0x09, 1, 1},
                                           ModeCase{"Inverse", 0x0D, 0, 1},
                                           ModeCase{"PowerDown", 0x24, -1, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GlassTest, RamWrittenInPowerDownShowsWhenActiveAgain) {
    // Power-down; the address and data bytes that follow still reach RAM.
    command(0x24);
    command(0x80);
    command(0x40);
    dataBytes({0x00, 0xFF});  // swap the first two columns' stripes
    // 0x20 clears PD; the normal mode from power-on still applies, so column 0 now reads light and
    // column 1 dark.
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
    // Only PD, BS and Vop are set; the other fields keep their defaults.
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
    // Vop 0 gives 0 V; the other values fit 3.06 V plus 0.06 V per step, so 72 gives 3.06 + 4.32 =
    // 7.38 V.
    EXPECT_DOUBLE_EQ(vlcd(0), 0.0);
    EXPECT_NEAR(vlcd(1), 3.12, 1e-9);
    EXPECT_NEAR(vlcd(72), 7.38, 1e-9);
    EXPECT_NEAR(vlcd(127), 10.68, 1e-9);
}

TEST(Bias, AwayFromTheMultiplexRateLosesContrast) {
    Pcd8544Registers r;
    r.Vop = 72;
    r.BS = 3;
    // BS 3, the value the power-on sequence uses.
    const GlassLevels matched = glassLevels(r);
    r.BS = 7;  // 1/4 bias, meant for 1:8
    const GlassLevels mismatched = glassLevels(r);
    // The on-off difference must fall below half of the matched one.
    EXPECT_LT(mismatched.on - mismatched.off, (matched.on - matched.off) / 2);
}

TEST(ModuleDevice, OpenAndCloseReachTheListener) {
    struct Recorder : VirtualModule::Listener {
        void moduleOpened(VirtualModule&) override { events->push_back(1); }
        void moduleClosed(VirtualModule&) override { events->push_back(0); }
        std::vector<int>* events;
    };
    std::vector<int> events;
    auto listener = std::make_unique<Recorder>();
    listener->events = &events;
    VirtualModule module;
    // The module takes ownership of the listener, which reaches events through the stored pointer.
    module.setListener(std::move(listener));
    std::string reason;
    // reason would carry a failure message; here opening must succeed.
    EXPECT_TRUE(module.open(reason));
    EXPECT_TRUE(module.isOpen());
    module.close();
    EXPECT_FALSE(module.isOpen());
    // 1 for the open, then 0 for the close, each exactly once.
    EXPECT_EQ(events, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace vitrolux
