// Every device kind as the window drives it, through the real library
// wrappers on emulated chips: the link's power-on and frames reach the
// module's pins whole and on time, every action ends with its output on
// the pins, a USB adapter takes a frame in one transfer, and a failure
// part-way into a frame releases the port once.
#include <algorithm>
#include <cerrno>
#include <utility>

#include "emu_rig.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "link_timeline.h"

namespace vitrolux::testing {
namespace {


LcdRam pattern() {
    LcdRam ram;
    for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<std::uint8_t>(i * 37 + 5);
    return ram;
}

// Whether every emulated chip and node has been let go, and none was
// written to once it was.
void expectAllReleased(const emu::EmuNode* spi) {
    for (const auto& c : emu::ftdiBus()) EXPECT_FALSE(c->open) << "an FTDI chip left open";
    for (const auto& g : emu::gpioChips()) {
        for (const auto& [offset, held] : g->requested) EXPECT_FALSE(held) << "line " << offset;
        EXPECT_EQ(g->setsRefused, 0) << "a set after release";
    }
    for (const auto& p : emu::parports()) {
        EXPECT_FALSE(p.claimed);
        EXPECT_FALSE(p.open);
        EXPECT_EQ(p.writesUnclaimed, 0);
    }
    if (spi != nullptr) {
        EXPECT_EQ(spi->openFds, 0) << "the SPI bus left open";
    }
}

class EveryLinkKind : public EmulatedHardware, public ::testing::WithParamInterface<KindCase> {};

// Power-on, one frame, power-off, close: the supply and the two reset
// pulses before any byte, the initialisation, every byte of the frames, and
// every line low and every chip let go at the end. Line devices send the
// address commands in front of each bank; bus devices may leave out those
// that change nothing.
TEST_P(EveryLinkKind, ModuleReceivesThePowerOnAndTheFramesBytes) {
    GetParam().attach(*this);
    std::unique_ptr<Workbench> bench = openBench(GetParam().device);
    Power_On_Module(*bench);
    Upload_Frame(bench->lines, pattern());
    Lines_Off(*bench);
    bench->VicLPT.Lpt_Close();

    const emu::ModuleView m = module();
    ASSERT_EQ(m.supplyOn.size(), 1u);
    ASSERT_EQ(m.supplyOff.size(), 1u);
    ASSERT_EQ(m.resets.size(), 2u);
    ASSERT_FALSE(m.bytes.empty());
    EXPECT_GE(m.bytes.front().ns, m.resets[1].end);

    const std::vector<std::uint8_t> cmds = m.commands();
    ASSERT_GE(cmds.size(), std::size(kInit));
    EXPECT_TRUE(std::equal(std::begin(kInit), std::end(kInit), cmds.begin()));
    // After the initialisation (basic set), only X and Y address commands.
    for (std::size_t i = std::size(kInit); i < cmds.size(); ++i)
        EXPECT_TRUE((cmds[i] & 0x80) != 0 || (cmds[i] & 0xF8) == 0x40) << std::hex << int{cmds[i]};
    // Three greeting frames, then ours.
    EXPECT_EQ(m.data().size(), 4u * kRamBytes);
    EXPECT_EQ(m.ram, pattern());
    if (!GetParam().bus) {
        const std::vector<SerialByte> frame = frameBytes(pattern());
        ASSERT_EQ(m.bytes.size(), std::size(kInit) + 4 * frame.size());
        std::vector<SerialByte> last;
        for (auto b = m.bytes.end() - static_cast<std::ptrdiff_t>(frame.size()); b != m.bytes.end(); ++b)
            last.push_back({b->dc, b->value});
        EXPECT_EQ(last, frame);
    }
    EXPECT_EQ(m.cutBytes, 0);
    EXPECT_EQ(m.inputsHighUnsupplied, 0);
    EXPECT_TRUE(m.timing.kept()) << m.timing.report();
    EXPECT_EQ(m.finalLines, 0);
    expectAllReleased(lastSpiBus);
}

// Each wait of the power-on lasts on the pins, not in a queue: supplied
// and held in reset for 500 ms, then 200 ms each side of the second pulse,
// and the reset released on the pins when the sequence returns.
TEST_P(EveryLinkKind, EachWaitOfThePowerOnFollowsItsLevelsOnThePins) {
    GetParam().attach(*this);
    std::unique_ptr<Workbench> bench = openBench(GetParam().device);
    Supply_And_Reset(*bench);
    const emu::ModuleView m = module();
    ASSERT_EQ(m.supplyOn.size(), 1u);
    ASSERT_EQ(m.resets.size(), 2u);
    EXPECT_EQ(m.resets[0].start, m.supplyOn[0]);
    EXPECT_GE(m.resets[0].end - m.resets[0].start, 500 * kMs);
    EXPECT_GE(m.resets[1].start - m.resets[0].end, 200 * kMs);
    EXPECT_GE(m.resets[1].end - m.resets[1].start, 200 * kMs);
    EXPECT_EQ(emu::board().lines() & (emu::line::VDD | emu::line::RES), emu::line::VDD | emu::line::RES);
}

struct ActionCase {
    const char* name;
    std::function<void(Workbench&)> action;
};

// Each action of the link leaves its output on the pins when it returns,
// not in a queue.
TEST_P(EveryLinkKind, EveryLinkActionEndsOnThePins) {
    GetParam().attach(*this);
    std::unique_ptr<Workbench> bench = openBench(GetParam().device);
    const ActionCase actions[] = {
        {"Send_Byte", [](Workbench& b) { Send_Byte(b.lines, cmd::FunctionBasic, kCommand); }},
        {"Set_Contrast", [](Workbench& b) { Set_Contrast(b.lines, 60); }},
        {"Upload_Frame", [](Workbench& b) { Upload_Frame(b.lines, pattern()); }},
        {"Send_Picture", [](Workbench& b) { Send_Picture(b); }},
        {"Init_Controller", [](Workbench& b) { Init_Controller(b.lines); }},
        {"Lines_Off", [](Workbench& b) { Lines_Off(b); }},
    };
    Supply_And_Reset(*bench);
    for (const ActionCase& a : actions) {
        const std::size_t before = module().bytes.size() + module().supplyOff.size();
        a.action(*bench);
        EXPECT_GT(module().bytes.size() + module().supplyOff.size(), before)
            << a.name << " left its output queued";
    }
    EXPECT_EQ(emu::board().lines(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Emulated, EveryLinkKind,
    ::testing::Values(
        KindCase{"parport", "/dev/parport0", [](EmulatedHardware&) { emu::addParport("parport0", 0); }},
        KindCase{"ftdi", "ftdi",
                 [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT232R, 0x6001, false); }},
        KindCase{"ftdi_spi", "ftdi-spi",
                 [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT232H, 0x6014, true); },
                 true},
        KindCase{"gpio", "gpio:gpiochip0:11,10,24,8,23,25",
                 [](EmulatedHardware& h) { h.gpioChip(); }},
        KindCase{"spi", "spi:/dev/spidev0.0:gpiochip0:23,24,25,8",
                 [](EmulatedHardware& h) {
                     h.gpioChip();
                     h.spiBus(false);
                 },
                 true}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

class FtdiQueue : public EmulatedHardware {};

// A frame reaches a USB adapter as one transfer, not one per byte.
TEST_F(FtdiQueue, OneWritePerFrame) {
    for (bool mpsse : {false, true}) {
        emu::ftdiBus().clear();
        emu::EmuFtdiChip& chip = ftdiChip(emu::FtdiModel::FT232H, 0x6014, mpsse);
        std::unique_ptr<Workbench> bench = openBench(mpsse ? "ftdi-spi" : "ftdi");
        Supply_And_Reset(*bench);
        const std::size_t before = chip.writeCalls;
        Upload_Frame(bench->lines, pattern());
        EXPECT_EQ(chip.writeCalls - before, 1u) << (mpsse ? "ftdi-spi" : "ftdi");
        EXPECT_EQ(module().ram, pattern());
    }
}

// Written to without a flush, the queue is sent early, in order, and stays
// bounded: the pins take every value, one after the other.
TEST_F(FtdiQueue, AWriterThatNeverFlushesIsSentEarlyInOrder) {
    emu::EmuFtdiChip& chip = ftdiChip(emu::FtdiModel::FT232H, 0x6014, false);
    std::string error;
    std::unique_ptr<PortDevice> device = DeviceRegistry(hardware_, dir_).make("ftdi", error);
    ASSERT_NE(device, nullptr) << error;
    std::string reason;
    ASSERT_TRUE(device->open(reason)) << reason;
    const std::size_t openBytes = chip.bytesTaken;
    const std::size_t openSamples = emu::board().samples().size();

    // From 1 to 61 over and over, on the six wired pins: each differs from
    // the one before (and the first from the open's all-low), so each shows
    // as a change on the board.
    std::vector<std::uint8_t> writes(100000);
    for (std::size_t i = 0; i < writes.size(); ++i) writes[i] = static_cast<std::uint8_t>(1 + i % 61);
    for (std::size_t i = 0; i < writes.size(); i += 25) device->writeDataBlock(&writes[i], 25);
    EXPECT_GT(chip.bytesTaken - openBytes, 65536u) << "sent before any flush";
    EXPECT_LT(chip.bytesTaken - openBytes, writes.size());
    DeviceFailure failure;
    ASSERT_TRUE(device->flush(failure)) << failure.detail;
    ASSERT_EQ(chip.bytesTaken - openBytes, writes.size());

    // ADBUS bit i drives the module line that the bit-bang wiring gives it.
    const std::array<std::uint8_t, 8> wiring = emu::bitbangWiring();
    const std::vector<emu::Sample>& samples = emu::board().samples();
    ASSERT_EQ(samples.size() - openSamples, writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
        std::uint8_t lines = 0;
        for (std::size_t bit = 0; bit < 8; ++bit)
            if ((writes[i] >> bit) & 1) lines |= wiring[bit];
        ASSERT_EQ(samples[openSamples + i].lines, lines) << "write " << i;
    }
    device->close();
}

class FailureRecorder : public PortFailureListener {
public:
    void portFailed(std::uint8_t number, const DeviceFailure& f) override {
        calls.push_back({number, f.kind});
    }
    std::vector<std::pair<int, FailureKind>> calls;
};

// A failure part-way into a frame, as each library reports it.
struct MidFrameCase {
    const char* name;
    KindCase kind;
    std::function<void(EmulatedHardware&)> failSoon;  // the next frame fails part-way
    FailureKind expected;
    bool answersAfter;  // the lines can still be taken low
};

void PrintTo(const MidFrameCase& c, std::ostream* os) { *os << c.name; }

class MidFrameFailure : public EmulatedHardware,
                        public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(MidFrameFailure, ReleasesThePortOnceAndDropsWhatFollows) {
    const MidFrameCase& c = GetParam();
    c.kind.attach(*this);
    std::unique_ptr<Workbench> bench = openBench(c.kind.device);
    FailureRecorder failures;
    bench->VicLPT.setFailureListener(&failures);
    Supply_And_Reset(*bench);
    c.failSoon(*this);
    Upload_Frame(bench->lines, pattern());

    EXPECT_FALSE(bench->portOpen());
    ASSERT_EQ(failures.calls.size(), 1u);
    EXPECT_EQ(failures.calls[0].first, 1);
    EXPECT_EQ(failures.calls[0].second, c.expected);
    EXPECT_EQ(bench->VicLPT.lastFailure().kind, c.expected);
    // The library's or kernel's own words come with the kind.
    EXPECT_FALSE(bench->VicLPT.lastFailure().detail.empty());
    expectAllReleased(lastSpiBus);
    if (c.answersAfter) {
        EXPECT_EQ(emu::board().lines(), 0) << "a device that still answers is left low";
    }

    // Later actions reach nothing and report nothing again.
    const std::size_t after = emu::board().samples().size();
    Upload_Frame(bench->lines, pattern());
    Lines_Off(*bench);
    EXPECT_EQ(emu::board().samples().size(), after);
    EXPECT_EQ(failures.calls.size(), 1u);
}

// libftdi answers -1 ("usb bulk write failed") to a timed-out transfer and
// to an adapter unplugged under it alike.
std::function<void(EmulatedHardware&)> ftdiFails(bool unplug) {
    return [unplug](EmulatedHardware&) {
        emu::EmuFtdiChip& chip = *emu::ftdiBus().front();
        chip.failAfterBytes = chip.bytesTaken + 40;
        chip.unplugAtFailure = unplug;
    };
}
std::function<void(EmulatedHardware&)> gpioFails(int err) {
    return [err](EmulatedHardware&) {
        emu::EmuGpioChip& g = *emu::gpioChips().front();
        g.failAfterSets = g.sets + 40;
        g.failErrno = err;
    };
}
// The frame's command run goes through; its data run fails.
std::function<void(EmulatedHardware&)> spiFails(int err) {
    return [err](EmulatedHardware& h) {
        h.lastSpiBus->failAfterMessages = h.lastSpiBus->messages + 1;
        h.lastSpiBus->failErrno = err;
    };
}

const KindCase kFtdi{"ftdi", "ftdi",
                     [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT232H, 0x6014, false); }};
const KindCase kFtdiSpi{"ftdi_spi", "ftdi-spi",
                        [](EmulatedHardware& h) { h.ftdiChip(emu::FtdiModel::FT232H, 0x6014, true); },
                        true};
const KindCase kGpio{"gpio", "gpio:gpiochip0:11,10,24,8,23,25",
                     [](EmulatedHardware& h) { h.gpioChip(); }};
const KindCase kSpi{"spi", "spi:/dev/spidev0.0:gpiochip0:23,24,25,8",
                    [](EmulatedHardware& h) {
                        h.gpioChip();
                        h.spiBus(false);
                    },
                    true};

INSTANTIATE_TEST_SUITE_P(
    Emulated, MidFrameFailure,
    ::testing::Values(
        MidFrameCase{"ftdi_timeout", kFtdi, ftdiFails(false), FailureKind::Io, true},
        MidFrameCase{"ftdi_unplugged", kFtdi, ftdiFails(true), FailureKind::Io, false},
        MidFrameCase{"ftdi_spi_timeout", kFtdiSpi, ftdiFails(false), FailureKind::Io, true},
        MidFrameCase{"ftdi_spi_unplugged", kFtdiSpi, ftdiFails(true), FailureKind::Io, false},
        MidFrameCase{"gpio_chip_gone", kGpio, gpioFails(ENODEV), FailureKind::Unplugged, false},
        MidFrameCase{"gpio_io_error", kGpio, gpioFails(EIO), FailureKind::Io, true},
        // The GPIO chip still answers when the bus has gone.
        MidFrameCase{"spi_bus_gone", kSpi, spiFails(ESHUTDOWN), FailureKind::Unplugged, true},
        MidFrameCase{"spi_io_error", kSpi, spiFails(EIO), FailureKind::Io, true}),
    [](const ::testing::TestParamInfo<MidFrameCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vitrolux::testing
