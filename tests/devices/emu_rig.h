// The real device code, down to the real library wrappers, on emulated
// chips (each driver's emu/ folder): `vitrolux send` and the port layer run
// as in the program, and what reaches the module is read from the pin
// timeline by the module's own decoder (module_decoder.h).
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/send_command.h"
#include "convert/frame_layout.h"
#include "devices/device_registry.h"
#include "devices/hardware/real_hardware.h"
#include "devices/parport/ieee1284_parport.h"
#include "devices/ftdi/libftdi_api.h"
#include "devices/gpio/libgpiod_api.h"
#include "devices/spidev/spidev_api.h"
#include "devices/emu/board.h"
#include "devices/ftdi/emu/ftdi_emu.h"
#include "devices/gpio/emu/gpiod_emu.h"
#include "devices/parport/emu/ieee1284_emu.h"
#include "devices/emu/kernel_emu.h"
#include "module_decoder.h"
#include "files/picture_file.h"
#include "lcdlink/vcd_trace.h"
#include "lcdlink/workbench.h"
#include "main/command_table.h"
#include "test_folder.h"

namespace vitrolux::testing {

// The initialisation send writes after the reset, from the data sheet's
// encoding: extended set, Vop 72, temperature coefficient 2, bias 1/8 (for
// a 1:48 multiplex), basic set, display normal.
inline constexpr std::uint8_t kInit[] = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C};
// A millisecond on the pin timeline.
inline constexpr std::uint64_t kMs = 1'000'000;

// Every real backend, registered as in the program (realHardware() is
// generated from the driver folders' declarations), on the emulations.
inline HardwareBackends emulatedHardware() { return realHardware(); }

// The Raspberry Pi wiring of README: gpio on SCLK 11, SDIN 10, RES 24,
// SCE 8, D/C 23, VDD 25; spi's D/C, RES, VDD and SCE on the same lines.
constexpr unsigned kSclk = 11, kSdin = 10, kRes = 24, kSce = 8, kDc = 23, kVdd = 25;

class EmulatedHardware;

// A kind of device as a test case: its name for `--lpt1` and the chips it
// needs; `bus` for the kinds that send whole bytes (MPSSE, spidev).
struct KindCase {
    const char* name;  // for the test's name
    std::string device;
    std::function<void(EmulatedHardware&)> attach;
    bool bus = false;
};

inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class EmulatedHardware : public ::testing::Test {
public:
    void SetUp() override {
        emu::resetBoard();
        emu::ftdiBus().clear();
        emu::gpioChips().clear();
        emu::parports().clear();
        emu::resetKernel();
        dir_ = newTestFolder().string();
    }
    void TearDown() override {
        emu::uninstallKernel();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Chips and buses as README wires them.
    emu::EmuFtdiChip& ftdiChip(emu::FtdiModel model, std::uint16_t pid, bool mpsse,
                               const std::string& serial = "EMU1") {
        emu::EmuFtdiChip& c = emu::attachFtdi(model, pid, serial);
        c.wiring = mpsse ? emu::mpsseWiring() : emu::bitbangWiring();
        return c;
    }
    emu::EmuGpioChip& gpioChip(bool withVdd = true, bool withBusLines = true) {
        emu::EmuGpioChip& g = emu::addGpioChip("gpiochip0", "pinctrl-bcm2711", 54);
        g.wiring = {{kRes, emu::line::RES}, {kDc, emu::line::DC}};
        if (withVdd) g.wiring[kVdd] = emu::line::VDD;
        if (withBusLines) {
            g.wiring[kSclk] = emu::line::SCLK;
            g.wiring[kSdin] = emu::line::SDIN;
            g.wiring[kSce] = emu::line::SCE;
        }
        return g;
    }
    // An SPI bus; `hardwareCs`: CE0 wired to SCE, idling high as from boot.
    emu::EmuNode& spiBus(bool hardwareCs) {
        emu::EmuNode& n = emu::addSpidev("/dev/spidev0.0");
        n.ceLine = hardwareCs ? emu::line::SCE : 0;
        if (hardwareCs) emu::board().drive(emu::line::SCE, emu::line::SCE, emu::board().now());
        lastSpiBus = &n;
        return n;
    }

    // The window's way in: `name` made through the registry, LPT1 open on a
    // bench whose waits pass on the board.
    std::unique_ptr<Workbench> openBench(const std::string& name) {
        std::string error;
        std::unique_ptr<PortDevice> device = DeviceRegistry(hardware_, dir_).make(name, error);
        EXPECT_NE(device, nullptr) << error;
        auto bench = std::make_unique<Workbench>(boardTicks_);
        bench->VicLPT.setDevice(1, std::move(device));
        EXPECT_TRUE(Open_Port(*bench, 1)) << bench->VicLPT.lastOpenError();
        return bench;
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string picture(const std::string& name, int seed) {
        PixelGrid grid{};
        for (int i = 0; i < kCells; ++i) grid[i] = (i * seed / 7 + i / 48) % 3 == 0;
        const FrameBytes bytes = packFrame(grid, Layout::Pcd8544);
        std::copy(bytes.begin(), bytes.end(), expected_.begin());
        EXPECT_EQ(savePictureFiles(path(name), grid), 0);
        return path(name);
    }

    // vitrolux send with these arguments, through the registry on the
    // emulated hardware; stderr is kept in `err`.
    int send(std::vector<std::string> args) {
        args.insert(args.begin(), "send");
        const CommandLine cl = parseProgramCommandLine(args);
        EXPECT_EQ(cl.error, "");
        if (!cl.error.empty()) return 2;
        const DeviceRegistry registry(hardware_, dir_);
        emu::BoardTicks ticks;
        SteadyMicrosecondClock clock;
        ::testing::internal::CaptureStderr();
        const int code = runSendWith(
            cl, {ticks,
                 [this](int ms) {
                     emu::board().advance(static_cast<std::uint64_t>(ms) * 1'000'000);
                     ++pauses_;
                     if (onPause_) onPause_();
                 },
                 [&registry](int, const std::string& name, std::string& error) {
                     return registry.make(name, error);
                 },
                 clock});
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }

    emu::ModuleView module(bool railVdd = false) const {
        return emu::decodeModule(emu::board().samples(), railVdd);
    }
    const std::array<std::uint8_t, 504>& expectedRam() const { return expected_; }

    HardwareBackends hardware_ = emulatedHardware();
    emu::EmuNode* lastSpiBus = nullptr;
    emu::BoardTicks boardTicks_;
    std::string dir_;
    std::string err;
    int pauses_ = 0;
    std::function<void()> onPause_;
    std::array<std::uint8_t, 504> expected_{};
};

}  // namespace vitrolux::testing
