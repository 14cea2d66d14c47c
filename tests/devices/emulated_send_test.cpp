// vitrolux send through the real device code and the real library wrappers
// on emulated chips: what the module receives, decoded from its pins.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "emu_rig.h"

namespace vitrolux::testing {
namespace {


std::string gpioName(bool vdd = true) {
    return "gpio:gpiochip0:11,10,24,8,23," + std::string(vdd ? "25" : "-");
}
std::string spiName(bool sce = true, bool vdd = true) {
    return "spi:/dev/spidev0.0:gpiochip0:23,24," + std::string(vdd ? "25" : "-") + (sce ? ",8" : "");
}

class EveryKind : public EmulatedHardware, public ::testing::WithParamInterface<KindCase> {};

// Power-on, the frame and the waits reach the module on every kind, and
// without --off the module stays on with its picture once send has ended.
TEST_P(EveryKind, PictureArrivesAndStaysAfterExit) {
    GetParam().attach(*this);
    const std::string a = picture("a.ima", 5);
    ASSERT_EQ(send({a, "--lpt1", GetParam().device}), 0) << err;
    const emu::ModuleView m = module();
    ASSERT_EQ(m.supplyOn.size(), 1u);
    ASSERT_FALSE(m.resets.empty());
    const emu::ResetPulse& pulse = m.resets.back();
    EXPECT_GE(pulse.end - pulse.start, 200 * kMs) << "the reset pulse";
    EXPECT_GE(pulse.start, m.supplyOn[0] + 500 * kMs) << "the supply settles first";
    ASSERT_FALSE(m.bytes.empty());
    EXPECT_GE(m.bytes.front().ns, pulse.end);
    const std::vector<std::uint8_t> cmds = m.commands();
    ASSERT_GE(cmds.size(), 6u);
    EXPECT_TRUE(std::equal(std::begin(kInit), std::end(kInit), cmds.begin()));
    EXPECT_EQ(m.ram, expectedRam());
    EXPECT_EQ(m.cutBytes, 0);
    EXPECT_EQ(m.inputsHighUnsupplied, 0);
    EXPECT_TRUE(m.timing.kept()) << m.timing.report();
    // After exit.
    EXPECT_TRUE(m.supplyOff.empty()) << "the module must stay on";
    EXPECT_FALSE(m.powerDown);
    EXPECT_EQ(m.displayMode, 2);
    EXPECT_NE(m.finalLines & emu::line::VDD, 0);
    EXPECT_NE(m.finalLines & emu::line::RES, 0);
}

// --off: every line low at the end, on every kind.
TEST_P(EveryKind, OffLeavesEveryLineLow) {
    GetParam().attach(*this);
    ASSERT_EQ(send({picture("a.ima", 3), "--lpt1", GetParam().device, "--off"}), 0) << err;
    const emu::ModuleView m = module();
    EXPECT_EQ(m.ram, expectedRam());
    EXPECT_EQ(m.supplyOff.size(), 1u);
    EXPECT_EQ(m.finalLines, 0);
    EXPECT_EQ(m.inputsHighUnsupplied, 0);
    EXPECT_TRUE(m.timing.kept()) << m.timing.report();
    for (const auto& g : emu::gpioChips()) EXPECT_EQ(g->setsRefused, 0) << "set after release";
    for (const auto& p : emu::parports()) EXPECT_EQ(p.writesUnclaimed, 0);
}

// --check: the bring-up's commands and pictures reach the module within
// the data sheet's limits on every kind, each step held, every line low at
// the end. The bytes are written from the data sheet's encoding: display
// control D 0 E 1 (all segments on), D 1 E 0 (normal); bias system 0001 0
// BS; Vop 1 Vop6..Vop0, between the extended (0x21) and basic (0x20) sets.
TEST_P(EveryKind, CheckBringsUpWithinTheLimitsAndEndsLow) {
    GetParam().attach(*this);
    ASSERT_EQ(send({"--check", GetParam().device, "--bias", "4", "--step", "1s"}), 0) << err;
    const emu::ModuleView m = module();
    EXPECT_EQ(pauses_, 3 + 16);
    // Address commands aside (bus devices address a frame once, the others
    // bank by bank): set X (1xxx xxxx) and set Y (0100 0yyy) in the basic set.
    std::vector<std::uint8_t> commands;
    bool extended = false;
    for (std::uint8_t c : m.commands()) {
        if ((c & 0xF8) == 0x20) extended = (c & 0x01) != 0;
        else if (!extended && (c >= 0x80 || (c & 0xF8) == 0x40)) continue;
        commands.push_back(c);
    }
    std::vector<std::uint8_t> expected(std::begin(kInit), std::end(kInit));
    for (int c : {0x09, 0x0C, 0x0C}) expected.push_back(static_cast<std::uint8_t>(c));
    for (int vop = 30; vop <= 90; vop += 4)
        for (int c : {0x21, 0x14, 0x80 | vop, 0x20}) expected.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(commands, expected);
    // The RAM holds the checkerboard: 4 x 4 squares, the top left one dark.
    for (int x = 0; x < 84; ++x)
        for (int bank = 0; bank < 6; ++bank)
            ASSERT_EQ(m.ram[static_cast<std::size_t>(bank * 84 + x)], (x / 4) % 2 == 0 ? 0x0F : 0xF0) << x;
    EXPECT_EQ(m.cutBytes, 0);
    EXPECT_TRUE(m.timing.kept()) << m.timing.report();
    EXPECT_EQ(m.supplyOff.size(), 1u);
    EXPECT_EQ(m.finalLines, 0);
    EXPECT_EQ(m.inputsHighUnsupplied, 0);
}

// An FTDI chip in bit-bang mode that writes at `ratio` times the rate
// asked of libftdi.
KindCase bitbang(const char* name, emu::FtdiModel model, std::uint16_t pid, double ratio) {
    return {name, "ftdi", [=](EmulatedHardware& h) {
                h.ftdiChip(model, pid, false).bitbangRatio = ratio;
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Emulated, EveryKind,
    ::testing::Values(
        KindCase{"parport", "/dev/parport0", [](EmulatedHardware&) { emu::addParport("parport0", 0); }},
        // Every ratio of write rate to the rate asked that the documents
        // allow, on a full-speed chip and an H chip.
        bitbang("ftdi_FT232R_x1", emu::FtdiModel::FT232R, 0x6001, 1),
        bitbang("ftdi_FT232R_x4", emu::FtdiModel::FT232R, 0x6001, 4),
        bitbang("ftdi_FT232R_x16", emu::FtdiModel::FT232R, 0x6001, 16),
        bitbang("ftdi_FT232H_x5", emu::FtdiModel::FT232H, 0x6014, 5),
        bitbang("ftdi_FT232H_x20", emu::FtdiModel::FT232H, 0x6014, 20),
        bitbang("ftdi_FT2232H_x20", emu::FtdiModel::FT2232H, 0x6010, 20),
        KindCase{"ftdi_spi_FT232H", "ftdi-spi",
                 [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT232H, 0x6014, true); }},
        KindCase{"ftdi_spi_FT2232H", "ftdi-spi",
                 [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT2232H, 0x6010, true); }},
        KindCase{"ftdi_spi_FT2232D", "ftdi-spi",
                 [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT2232D, 0x6010, true); }},
        KindCase{"gpio", gpioName(), [](EmulatedHardware& h) { h.gpioChip(); }},
        KindCase{"spi_with_SCE_line", spiName(),
                 [](EmulatedHardware& h) {
                     h.gpioChip();
                     h.spiBus(false);
                 }}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

class EmulatedSend : public EmulatedHardware {};

// --hold keeps the GPIO lines requested and driven until a signal, then
// ends as --off would.
TEST_F(EmulatedSend, HoldKeepsTheLinesUntilASignal) {
    gpioChip();
    bool heldAtPause = false;
    onPause_ = [&] {
        heldAtPause = emu::gpioChips()[0]->requested[kVdd] &&
                      (emu::board().lines() & emu::line::VDD) != 0;
        if (pauses_ == 2) std::raise(SIGTERM);
    };
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", gpioName(), "--hold"}), 0) << err;
    EXPECT_TRUE(heldAtPause);
    EXPECT_EQ(pauses_, 2);
    EXPECT_EQ(module().finalLines, 0);
    EXPECT_TRUE(module().timing.kept()) << module().timing.report();
    EXPECT_FALSE(emu::gpioChips()[0]->requested[kVdd]);
}

// ftdi-spi without ids passes over an FT232R (no MPSSE) for the FT232H.
TEST_F(EmulatedSend, FtdiSpiPassesOverAChipWithoutMpsse) {
    emu::EmuFtdiChip& r = ftdiChip(emu::FtdiModel::FT232R, 0x6001, false, "R1");
    emu::EmuFtdiChip& h = ftdiChip(emu::FtdiModel::FT232H, 0x6014, true, "H1");
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi-spi"}), 0) << err;
    EXPECT_EQ(r.bytesTaken, 0u);
    EXPECT_GT(h.bytesTaken, 0u);
    EXPECT_EQ(module().ram, expectedRam());
    EXPECT_NE(err.find("FT232R, which has no MPSSE: passed over"), std::string::npos) << err;
    EXPECT_NE(err.find("SCLK at 3.75 MHz"), std::string::npos) << err;

    // Named, it is refused.
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi-spi:0403:6001"}), 1);
    EXPECT_NE(err.find("no MPSSE"), std::string::npos) << err;
    EXPECT_EQ(r.bytesTaken, 0u);
}

// Each chip's engine as it is: purged, synchronised, no command rejected,
// SCLK the fastest at or below 4 MHz from the chip's own clock.
TEST_F(EmulatedSend, MpsseClockAndCommandsPerChip) {
    struct Case {
        emu::FtdiModel model;
        std::uint16_t pid;
        double sclk;
    };
    for (const Case& c : {Case{emu::FtdiModel::FT232H, 0x6014, 3.75e6},
                          Case{emu::FtdiModel::FT2232H, 0x6010, 3.75e6},
                          Case{emu::FtdiModel::FT2232D, 0x6010, 3e6}}) {
        emu::ftdiBus().clear();
        emu::resetBoard();
        emu::EmuFtdiChip& chip = ftdiChip(c.model, c.pid, true);
        ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi-spi"}), 0) << err;
        EXPECT_EQ(chip.rejected, (std::vector<std::uint8_t>{0xAA, 0xAA})) << "only the sync probes";
        EXPECT_DOUBLE_EQ(chip.sclkHz(), c.sclk);
        EXPECT_GE(chip.purges, 1);
        EXPECT_LE(chip.latencyMs, 16);
        EXPECT_TRUE(chip.answer.empty()) << "every answer read";
        EXPECT_EQ(module().ram, expectedRam());
    }
}

// The bad-command sync waits out answers that the latency timer holds
// back, and an engine left inside a command by an earlier run (which a
// purge does not reach) is reset and asked again.
TEST_F(EmulatedSend, MpsseSyncWaitsAndRecovers) {
    emu::EmuFtdiChip& c = ftdiChip(emu::FtdiModel::FT232H, 0x6014, true);
    c.emptyReadsBeforeAnswer = 20;
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi-spi"}), 0) << err;
    EXPECT_EQ(c.purges, 1) << "no retry needed";
    EXPECT_EQ(module().ram, expectedRam());

    // One timeline for both runs: the chip's clock goes on.
    c.pending = {0x11, 0xFF, 0xFF};  // waiting for 65536 bytes to clock out
    ASSERT_EQ(send({picture("b.ima", 9), "--lpt1", "ftdi-spi"}), 0) << err;
    EXPECT_EQ(c.purges, 3) << "the second open purged twice: before the sync and its retry";
    const emu::ModuleView m = module();
    EXPECT_EQ(m.ram, expectedRam());
    EXPECT_TRUE(m.timing.kept()) << m.timing.report();
}

// Bit-bang rates: at most the one that keeps the controller's timing at
// every documented ratio, on every chip; libftdi's baud rate is 4 times it.
TEST_F(EmulatedSend, BitbangRateLimitsPerChip) {
    for (auto [model, pid] : {std::pair{emu::FtdiModel::FT232R, std::uint16_t{0x6001}},
                              std::pair{emu::FtdiModel::FT232H, std::uint16_t{0x6014}}}) {
        emu::ftdiBus().clear();
        emu::resetBoard();
        emu::EmuFtdiChip& c = ftdiChip(model, pid, false);
        EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi@400000"}), 2);
        EXPECT_NE(err.find("from 1000 to 375000"), std::string::npos) << err;
        ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi@375000"}), 0) << err;
        EXPECT_NEAR(c.writeRate, 375000, 1);
        EXPECT_EQ(module().ram, expectedRam());
        EXPECT_NE(err.find("375000 writes a second asked (not measured"), std::string::npos) << err;
    }
}

// A USB write that times out (-1) is no unplugged adapter: the lines are
// still taken low, and the one line names the device and libftdi's reason.
TEST_F(EmulatedSend, FtdiWriteTimeoutStillDrivesTheLinesLow) {
    for (bool mpsse : {false, true}) {
        emu::ftdiBus().clear();
        emu::resetBoard();
        emu::EmuFtdiChip& c = ftdiChip(emu::FtdiModel::FT232H, 0x6014, mpsse);
        c.failAfterBytes = mpsse ? 300 : 9000;
        const std::string device = mpsse ? "ftdi-spi" : "ftdi";
        EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", device}), 1);
        EXPECT_EQ(err.substr(err.rfind("vitrolux send: ")),
                  "vitrolux send: " + device + ": failed: usb bulk write failed; released\n");
        EXPECT_EQ(module().finalLines & emu::line::VDD, 0) << device;
    }
}

// No permission to read an adapter's strings: the udev rule is named.
TEST_F(EmulatedSend, FtdiPermissionGetsTheUdevHint) {
    emu::EmuFtdiChip& c = ftdiChip(emu::FtdiModel::FT232H, 0x6014, false);
    c.openError = -8;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi"}), 1);
    EXPECT_NE(err.find("60-vitrolux-ftdi.rules"), std::string::npos) << err;

    c.openError = 0;
    c.stringsReadable = false;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "ftdi:0403:6014:EMU1"}), 2);
    EXPECT_NE(err.find("60-vitrolux-ftdi.rules"), std::string::npos) << err;
    const std::string listing = DeviceRegistry(hardware_, dir_).listing();
    EXPECT_NE(listing.find("60-vitrolux-ftdi.rules"), std::string::npos) << listing;
}

// The very first write after open (lines off) fails: exit 1 with the line.
TEST_F(EmulatedSend, GpioFirstWriteFailureIsReported) {
    emu::EmuGpioChip& g = gpioChip();
    g.failAfterSets = 0;
    g.failErrno = EIO;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", gpioName()}), 1);
    EXPECT_NE(err.find("vitrolux send: " + gpioName() + ": failed: Input/output error"),
              std::string::npos)
        << err;
    EXPECT_TRUE(module().bytes.empty());
}

// Names that can never work are usage errors; a busy chip is a failure.
TEST_F(EmulatedSend, UsageErrorsAndBusyChips) {
    emu::EmuGpioChip& g = gpioChip();
    spiBus(true);
    emu::EmuNode null;
    null.path = "/dev/null";
    emu::addNode(null);
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "spi:/dev/null:gpiochip0:23,24,25"}), 2);
    EXPECT_NE(err.find("not an SPI bus"), std::string::npos) << err;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "gpio:gpiochip0:11,10,24,8,23,54"}), 2);
    EXPECT_NE(err.find("line 54 is not on gpiochip0 (54 lines"), std::string::npos) << err;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "gpio:gpiochip9:11,10,24,8,23,25"}), 2);

    g.openErrno = EBUSY;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", gpioName()}), 1);
    EXPECT_NE(err.find("Device or resource busy"), std::string::npos) << err;
    EXPECT_NE(err.find("gpioinfo"), std::string::npos) << err;
}

// The bus goes (ESHUTDOWN) while the GPIO chip still answers: its lines
// are still taken low.
TEST_F(EmulatedSend, SpiBusGoneStillTakesTheGpioLinesLow) {
    gpioChip();
    emu::EmuNode& bus = spiBus(false);
    bus.failAfterMessages = 2;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", spiName()}), 1);
    EXPECT_NE(err.find(spiName() + ": stopped answering (unplugged?): Cannot send after transport "
                                   "endpoint shutdown"),
              std::string::npos)
        << err;
    EXPECT_EQ(module().finalLines, 0);
}

// Without a SCE line the bus's chip select is SCE: high whenever no
// transfer runs, even with VDD low (README says so). With one, SCE is low
// whenever VDD is, and the bus runs without its own chip select.
TEST_F(EmulatedSend, SceOnTheBusChipSelectOrOnALine) {
    gpioChip();
    emu::EmuNode& bus = spiBus(true);
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", spiName(false), "--off"}), 0) << err;
    EXPECT_GT(module().inputsHighUnsupplied, 0);
    EXPECT_EQ(module().ram, expectedRam());
    EXPECT_TRUE(module().timing.kept()) << module().timing.report();
    EXPECT_EQ(bus.mode & 0x40, 0u);

    emu::resetBoard();
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", spiName(true), "--off"}), 0) << err;
    EXPECT_NE(bus.mode & 0x40, 0u) << "SPI_NO_CS";
    EXPECT_EQ(module().inputsHighUnsupplied, 0);
    EXPECT_EQ(module().ram, expectedRam());
}

// VDD on the 3.3 V rail ("-"): power-on starts at the reset, power-off is
// the power-down command, then every other line low.
TEST_F(EmulatedSend, ModuleOnTheRail) {
    for (bool spi : {false, true}) {
        emu::resetBoard();
        emu::gpioChips().clear();
        emu::resetKernel();
        gpioChip(false, !spi);
        if (spi) spiBus(false);
        const std::string device = spi ? spiName(true, false) : gpioName(false);
        ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", device, "--off"}), 0) << err;
        const emu::ModuleView m = module(true);
        EXPECT_EQ(m.ram, expectedRam()) << device;
        EXPECT_TRUE(m.powerDown) << device;
        EXPECT_EQ(m.commands().back(), 0x24) << device;
        EXPECT_TRUE(m.timing.kept()) << device << ": " << m.timing.report();
        EXPECT_EQ(m.finalLines, 0) << device;
        EXPECT_NE(err.find("3.3 V rail"), std::string::npos) << err;
    }
}

// With the printer driver lp loaded, ppdev's exclusive claim fails with
// ENXIO: the port is taken, and the hint names lp, not a missing ppdev.
TEST_F(EmulatedSend, ParportHeldByLpNamesLp) {
    emu::addParport("parport0", 0).lpLoaded = true;
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", "/dev/parport0"}), 1);
    EXPECT_NE(err.find(std::string(std::strerror(ENXIO)) + " (another driver has the port"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("'sudo modprobe -r lp'"), std::string::npos) << err;
    EXPECT_NE(err.find("blacklist lp"), std::string::npos) << err;
    EXPECT_EQ(err.find("modprobe ppdev"), std::string::npos) << err;
    EXPECT_FALSE(emu::parports()[0].claimed);
    EXPECT_TRUE(module().bytes.empty());
}

// The kernel leaves a released line to the chip's driver, which may put it
// back to its default state: without --hold the module then goes off with
// its lines, and no input is left high without supply; --hold keeps the
// picture until the signal.
TEST_F(EmulatedSend, GpioLinesThatRevertOnRelease) {
    emu::EmuGpioChip& g = gpioChip();
    g.releaseReverts = true;
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", gpioName()}), 0) << err;
    emu::ModuleView m = module();
    EXPECT_EQ(m.ram, expectedRam());
    EXPECT_EQ(m.finalLines, 0);
    EXPECT_EQ(m.inputsHighUnsupplied, 0);
    EXPECT_TRUE(m.timing.kept()) << m.timing.report();

    emu::resetBoard();
    bool onAtPause = false;
    onPause_ = [&] {
        onAtPause = (emu::board().lines() & (emu::line::VDD | emu::line::RES)) ==
                    (emu::line::VDD | emu::line::RES);
        std::raise(SIGTERM);
    };
    ASSERT_EQ(send({picture("a.ima", 5), "--lpt1", gpioName(), "--hold"}), 0) << err;
    EXPECT_TRUE(onAtPause);
    m = module();
    EXPECT_EQ(m.ram, expectedRam());
    EXPECT_EQ(m.finalLines, 0);
    EXPECT_EQ(g.setsRefused, 0);
}

// The kernel refuses what the bus controller cannot do: a controller
// without SPI_NO_CS cannot leave SCE to a GPIO line.
TEST_F(EmulatedSend, SpiSettingsTheControllerRefuses) {
    gpioChip();
    emu::EmuNode& bus = spiBus(false);
    bus.controllerModeBits &= ~0x40u;  // SPI_NO_CS
    EXPECT_EQ(send({picture("a.ima", 5), "--lpt1", spiName()}), 1);
    EXPECT_NE(err.find("/dev/spidev0.0: " + std::string(std::strerror(EINVAL))), std::string::npos)
        << err;
    EXPECT_TRUE(module().bytes.empty());
    EXPECT_EQ(module().finalLines & emu::line::VDD, 0);
}

// A frame on spi is one command run and one data run at most (12 of each
// before): the controller's address wrap needs no command per bank.
TEST_F(EmulatedSend, SpiFrameInAtMostTwoTransfers) {
    gpioChip();
    emu::EmuNode& bus = spiBus(false);
    std::size_t atPause = 0;
    onPause_ = [&] { atPause = bus.messages; };
    ASSERT_EQ(send({picture("a.ima", 5), picture("b.ima", 9), "--lpt1", spiName(), "--interval",
                    "10"}),
              0)
        << err;
    EXPECT_LE(bus.messages - atPause, 2u);
    EXPECT_EQ(bus.lastSpeedHz, 4000000u) << "the controller's most, per transfer";
    EXPECT_EQ(module().ram, expectedRam());
}

}  // namespace
}  // namespace vitrolux::testing
