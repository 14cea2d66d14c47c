// The emulated module through its supply and reset: the program's power-on
// and first frame, what the supply alone leaves, and the device's open and
// close.
#include "pcd8544/virtual_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/workbench.h"
#include "module_fixture.h"

namespace vitrolux {
namespace {

LcdRam randomFrame(unsigned seed) {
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
    EXPECT_EQ(r.Vop, 72);
    EXPECT_EQ(r.TC, 2);
    EXPECT_EQ(r.BS, 3);

    bench.picture.LCD_Ram = randomFrame(7);
    Upload_Frame(lines(), bench.picture.LCD_Ram);
    EXPECT_EQ(module->ram(), bench.picture.LCD_Ram);
    EXPECT_EQ(module->bytesReceived(), 6u + 516u);
    EXPECT_EQ(module->ignoredCommands(), 0u);
    // The last data byte wrapped the counter back to the first cell.
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 0);
}

// The program's own power-on, waits and all, read by the emulated chip:
// the greeting in LCD_Ram is what the module shows.
TEST(ModuleWithProgram, PowerOnShowsTheGreeting) {
    struct StepTicks : TickSource {
        std::uint32_t tickMs() override { return now++; }
        std::uint32_t now = 0;
    } ticks;
    Workbench bench(ticks);
    auto device = std::make_unique<VirtualModule>();
    VirtualModule* module = device.get();
    bench.VicLPT.setDevice(1, std::move(device));
    ASSERT_TRUE(Open_Port(bench, 1));
    Power_On_Module(bench);
    EXPECT_TRUE(module->defined());
    EXPECT_EQ(module->ram(), bench.picture.LCD_Ram);
    EXPECT_NE(bench.picture.LCD_Ram, LcdRam{});
    EXPECT_EQ(module->ignoredCommands(), 0u);
    GlassImage glass;
    module->renderGlass(glass);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(glass[y * kColumns + x] > 128,
                      bench.picture.Pixel_Grid[cellIndex(x, y)] == 1)
                << "pixel " << x << "," << y;
}

TEST_F(ModuleTest, SupplyOffStopsEverythingAndClearsTheGlass) {
    powerOn();
    Lines_Off(bench);
    EXPECT_FALSE(module->supplied());
    const std::uint64_t before = module->bytesReceived();
    command(0x20);
    data(0xFF);
    EXPECT_EQ(module->bytesReceived(), before);
    GlassImage glass;
    module->renderGlass(glass);
    EXPECT_TRUE(std::all_of(glass.begin(), glass.end(), [](auto d) { return d == 0; }));
}

TEST_F(ModuleTest, SupplyWithoutResetLeavesNoiseUntilReset) {
    // RES already high when the supply rises: no reset reaches the chip.
    lines().Set_RES(1);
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
    EXPECT_GT(std::count_if(glass.begin(), glass.end(), [](auto d) { return d > 128; }), 500);

    // RES clears the registers but not the RAM; the glass goes blank.
    const LcdRam noise = module->ram();
    lines().Set_RES(0);
    lines().Set_RES(1);
    EXPECT_TRUE(module->defined());
    EXPECT_EQ(module->registers(), Pcd8544Registers{});
    EXPECT_EQ(module->ram(), noise);
    module->renderGlass(glass);
    EXPECT_TRUE(std::all_of(glass.begin(), glass.end(), [](auto d) { return d == 0; }));
}

TEST_F(ModuleTest, EachPowerUpBringsOtherNoise) {
    powerAndReset();
    const LcdRam first = module->ram();
    Lines_Off(bench);
    powerAndReset();
    EXPECT_NE(module->ram(), first);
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
    module.setListener(std::move(listener));
    std::string reason;
    EXPECT_TRUE(module.open(reason));
    EXPECT_TRUE(module.isOpen());
    module.close();
    EXPECT_FALSE(module.isOpen());
    EXPECT_EQ(events, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace vitrolux
