// The devices as the window drives them, through the real library wrappers
// on emulated chips: its close takes every line low, long runs of bytes
// fit the bus's buffer, a parallel port is claimed for this program alone.
#include "emu_rig.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "lcdlink/workbench.h"

namespace vitrolux::testing {
namespace {

class EmulatedDevices : public EmulatedHardware {
protected:
    // The window's way: open, power on, a frame, close.
    std::unique_ptr<Workbench> powerOn(const std::string& name) {
        std::unique_ptr<Workbench> bench = openBench(name);
        Supply_And_Reset(*bench);
        Init_Controller(bench->lines);
        return bench;
    }
};

// The window's close drives every line low on every kind that keeps its
// lines (a parallel port writes nothing of its own at close), and what the
// window sent on the way kept the controller's timing.
TEST_F(EmulatedDevices, WindowCloseDrivesEveryLineLow) {
    const std::string names[] = {"ftdi", "ftdi-spi", "gpio:gpiochip0:11,10,24,8,23,25",
                                 "spi:/dev/spidev0.0:gpiochip0:23,24,25,8"};
    for (const std::string& name : names) {
        emu::resetBoard();
        emu::ftdiBus().clear();
        emu::gpioChips().clear();
        emu::resetKernel();
        // Bit-bang at the highest ratio documented: the fastest pins.
        ftdiChip(emu::FtdiModel::FT232H, 0x6014, name == "ftdi-spi").bitbangRatio = 20;
        gpioChip();
        spiBus(false);
        std::unique_ptr<Workbench> bench = powerOn(name);
        ASSERT_NE(emu::board().lines() & emu::line::VDD, 0) << name;
        Show_Greeting(*bench);
        bench->VicLPT.Lpt_Close();
        EXPECT_EQ(emu::board().lines(), 0) << name;
        const emu::ModuleView m = module();
        EXPECT_EQ(m.data().size(), 3u * 504u) << name;
        EXPECT_TRUE(m.timing.kept()) << name << ": " << m.timing.report();
        EXPECT_EQ(emu::gpioChips()[0]->setsRefused, 0) << name << ": a set after release";
    }
}

// Runs longer than spidev's 4096-byte buffer go out in parts; none is
// refused with EMSGSIZE.
TEST_F(EmulatedDevices, LongRunsFitSpidevsBuffer) {
    gpioChip();
    emu::EmuNode& bus = spiBus(false);
    std::unique_ptr<Workbench> bench = powerOn("spi:/dev/spidev0.0:gpiochip0:23,24,25,8");
    LcdRam ram{};
    for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<std::uint8_t>(i * 7);
    {
        // Nine frames in one burst: one data run of 9 x 504 bytes.
        LptPort::Burst burst(bench->VicLPT);
        for (int i = 0; i < 9; ++i) Upload_Frame(bench->lines, ram);
    }
    EXPECT_TRUE(bench->portOpen());
    EXPECT_EQ(bus.oversize, 0);
    const emu::ModuleView m = module();
    EXPECT_EQ(m.data().size(), 9u * 504u);
    EXPECT_TRUE(std::equal(ram.begin(), ram.end(), m.ram.begin()));
}

// The parallel port is opened for this program alone and claimed before
// any register is written; released, it keeps its lines.
TEST_F(EmulatedDevices, ParportIsClaimedExclusively) {
    emu::EmuParport& port = emu::addParport("parport0", 0);
    std::unique_ptr<Workbench> bench = powerOn("/dev/parport0");
    EXPECT_TRUE(port.exclusive);
    EXPECT_TRUE(port.claimed);
    bench->VicLPT.Lpt_Close();
    EXPECT_FALSE(port.claimed);
    EXPECT_FALSE(port.open);
    EXPECT_EQ(port.writesUnclaimed, 0);
    EXPECT_NE(emu::board().lines() & emu::line::VDD, 0) << "a port keeps its lines";
}

}  // namespace
}  // namespace vitrolux::testing
