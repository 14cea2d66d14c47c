// Every real device kind on a fake of its library: what reaches the fake is
// exactly what the controller must receive, the waits lie between the right
// flushed writes, every action ends flushed, and each failure releases the
// port once.
#include <gtest/gtest.h>

#include <algorithm>

#include "device_rig.h"
#include "devices/ftdi/ftdi_bitbang_device.h"
#include "lcdlink/byte_link.h"
#include "lcdlink/frame_upload.h"
#include "lcdlink/power_sequence.h"
#include "recording_device.h"
#include "lcdlink/workbench.h"
#include "link_timeline.h"

namespace vitrolux::testing {
namespace {

// Each read one millisecond after the one before; keeps, for every read,
// how much output the device had sent by then.
class WaitProbe : public TickSource {
public:
    std::function<std::size_t()> units;
    std::vector<std::size_t> sentAtRead;
    std::uint32_t tickMs() override {
        sentAtRead.push_back(units ? units() : 0);
        return now_++;
    }

private:
    std::uint32_t now_ = 7;
};

LcdRam pattern() {
    LcdRam ram;
    for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<std::uint8_t>(i * 37 + 5);
    return ram;
}

// Power-on, one frame, power-off: what the link sends, through the device.
void session(Workbench& bench) {
    Power_On_Module(bench);
    Upload_Frame(bench.lines, pattern());
    Lines_Off(bench);
    bench.VicLPT.Lpt_Close();
}

// The same session read off the port's register by the module's decoder.
std::vector<WireEvent> referenceSession() {
    WaitProbe ticks;
    Workbench bench{ticks};
    auto recorder = std::make_unique<RecordingDevice>();
    RecordingDevice& r = *recorder;
    bench.VicLPT.setDevice(1, std::move(recorder));
    EXPECT_TRUE(Open_Port(bench, 1));
    session(bench);
    return decodeLines(r.dataWrites()).events;
}

// What a controller keeps of a run of events: the supply and reset events
// and the commands other than RAM address settings, in order, and the RAM.
// Bus devices leave out the address commands that change nothing.
struct ControllerState {
    std::vector<WireEvent> others;
    LcdRam ram{};
    bool operator==(const ControllerState&) const = default;
};

ControllerState controllerOf(const std::vector<WireEvent>& events) {
    ControllerState st;
    int h = 0, v = 0, x = 0, y = 0;
    for (const WireEvent& e : events) {
        if (e.kind != WireEvent::Kind::Byte) {
            st.others.push_back(e);
            if (e.kind == WireEvent::Kind::Reset) h = v = x = y = 0;
        } else if (e.dc) {
            st.ram[static_cast<std::size_t>(y * 84 + x)] = e.value;
            if (v == 0 && ++x == 84) x = 0, y = (y + 1) % 6;
            if (v == 1 && ++y == 6) y = 0, x = (x + 1) % 84;
        } else if ((e.value & 0xF8) == 0x20) {
            h = e.value & 1;
            v = (e.value >> 1) & 1;
            st.others.push_back(e);
        } else if (h == 0 && (e.value & 0x80) != 0) {
            x = (e.value & 0x7F) % 84;
        } else if (h == 0 && (e.value & 0xC0) == 0x40) {
            y = (e.value & 0x07) % 6;
        } else {
            st.others.push_back(e);
        }
    }
    return st;
}

class DeviceKind : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        rig = makeRig(GetParam());
        if (rig.device == nullptr && rig.name == "parport")
            GTEST_SKIP() << "the parallel-port rig needs a ppdev device node, and only root may make "
                            "one (mknod needs CAP_MKNOD); run the tests as root to cover it";
        ASSERT_NE(rig.device, nullptr);
        probe.units = rig.units;
        bench.VicLPT.setDevice(1, std::move(rig.device));
        ASSERT_TRUE(Open_Port(bench, 1)) << bench.VicLPT.lastOpenError();
    }
    Rig rig;
    WaitProbe probe;
    Workbench bench{probe};
};

TEST_P(DeviceKind, ModuleReceivesThePowerOnAndTheFramesBytes) {
    session(bench);
    const std::vector<WireEvent> got = rig.events();
    const std::vector<WireEvent> expected = referenceSession();
    if (rig.bus) {
        const ControllerState state = controllerOf(got);
        EXPECT_EQ(state, controllerOf(expected));
        EXPECT_EQ(state.ram, pattern());
    } else {
        EXPECT_EQ(got, expected);
    }

    // Not merely equal: the supply and reset pulse, six commands, three
    // greeting frames and our frame, then the supply off.
    using K = WireEvent::Kind;
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], WireEvent{K::SupplyOn});
    EXPECT_EQ(got[1], WireEvent{K::Reset});
    EXPECT_EQ(got[2], WireEvent{K::Reset});
    EXPECT_EQ(got.back(), WireEvent{K::SupplyOff});
    std::vector<SerialByte> bytes;
    for (const WireEvent& e : got)
        if (e.kind == K::Byte) bytes.push_back({e.dc, e.value});
    EXPECT_EQ(bytes[0], cmdByte(cmd::FunctionExtended));
    if (!rig.bus) {
        ASSERT_EQ(bytes.size(), 6u + 4 * 516);
        const std::vector<SerialByte> frame = frameBytes(pattern());
        EXPECT_EQ(std::vector<SerialByte>(bytes.end() - 516, bytes.end()), frame);
    }
    EXPECT_TRUE(rig.released());
    EXPECT_TRUE(rig.linesLow());
    if (rig.usedAfterRelease) {
        EXPECT_FALSE(rig.usedAfterRelease()) << "lines low before release";
    }
}

TEST_P(DeviceKind, EachWaitOfThePowerOnFollowsItsFlushedLevels) {
    Supply_And_Reset(bench);
    // Runs of clock reads with no output between them are the waits.
    struct Wait {
        std::size_t sent;
        int reads;
    };
    std::vector<Wait> waits;
    for (std::size_t s : probe.sentAtRead) {
        if (waits.empty() || waits.back().sent != s) waits.push_back({s, 0});
        ++waits.back().reads;
    }
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_GE(waits[0].reads, 500);
    EXPECT_GE(waits[1].reads, 200);
    EXPECT_GE(waits[2].reads, 200);
    // Supplied and held in reset for the 500 ms, then each side of the pulse.
    EXPECT_EQ(rig.levelsAt(waits[0].sent), pin::VDD);
    EXPECT_EQ(rig.levelsAt(waits[1].sent), pin::VDD | pin::RES);
    EXPECT_EQ(rig.levelsAt(waits[2].sent), pin::VDD);
    // And the release of the reset was sent when the sequence ended.
    EXPECT_EQ(rig.levelsAt(rig.units()), pin::VDD | pin::RES);
}

struct ActionCase {
    const char* name;
    std::function<void(Workbench&)> action;
};

TEST_P(DeviceKind, EveryLinkActionEndsFlushed) {
    const ActionCase actions[] = {
        {"Send_Byte", [](Workbench& b) { Send_Byte(b.lines, cmd::FunctionBasic, kCommand); }},
        {"Set_Contrast", [](Workbench& b) { Set_Contrast(b.lines, 60); }},
        {"Upload_Frame", [](Workbench& b) { Upload_Frame(b.lines, pattern()); }},
        {"Send_Picture", [](Workbench& b) { Send_Picture(b); }},
        {"Init_Controller", [](Workbench& b) { Init_Controller(b.lines); }},
        {"Lines_Off", [](Workbench& b) { Lines_Off(b); }},
    };
    Supply_And_Reset(bench);
    for (const ActionCase& a : actions) {
        const std::vector<WireEvent> before = rig.events();
        a.action(bench);
        EXPECT_GT(rig.events().size(), before.size()) << a.name << " left its output queued";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceKind,
                         ::testing::Values("parport", "ftdi", "ftdi-spi", "gpio", "spi"),
                         [](const auto& row) {
                             std::string n = row.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// A frame reaches a USB adapter as one transfer, not one per byte.
TEST(FtdiQueue, OneWritePerFrame) {
    for (const char* kind : {"ftdi", "ftdi-spi"}) {
        auto s = std::make_shared<fakes::FakeFtdiState>();
        s->adapters.push_back({kFtdiVendor, 0x6001, "", "", ""});
        s->adapters.push_back({kFtdiVendor, 0x6014, "", "", ""});
        HardwareBackends hw;
        hw.set<FtdiApi>([s] { return std::make_unique<fakes::FakeFtdi>(s); });
        std::string error;
        WaitProbe ticks;
        Workbench bench{ticks};
        bench.VicLPT.setDevice(1, DeviceRegistry(hw).make(kind, error));
        ASSERT_TRUE(Open_Port(bench, 1)) << kind;
        Supply_And_Reset(bench);
        const int before = s->writeCalls;
        Upload_Frame(bench.lines, pattern());
        EXPECT_EQ(s->writeCalls - before, 1) << kind;
    }
}

// Written to without a flush, the queue is sent early, in order, and stays
// bounded.
TEST(FtdiQueue, AWriterThatNeverFlushesIsSentEarlyInOrder) {
    auto s = std::make_shared<fakes::FakeFtdiState>();
    FtdiBitbangDevice device(std::make_unique<fakes::FakeFtdi>(s), FtdiTarget{});
    std::string reason;
    ASSERT_TRUE(device.open(reason)) << reason;
    std::vector<std::uint8_t> writes(100000);
    for (std::size_t i = 0; i < writes.size(); ++i) writes[i] = static_cast<std::uint8_t>(i % 61);
    for (std::size_t i = 0; i < writes.size(); i += 25) device.writeDataBlock(&writes[i], 25);
    EXPECT_GT(s->sent.size(), 65536u) << "sent before any flush";
    EXPECT_LT(s->sent.size(), writes.size() + 1);
    DeviceFailure failure;
    ASSERT_TRUE(device.flush(failure));
    ASSERT_EQ(s->sent.size(), writes.size() + 1);
    EXPECT_TRUE(std::equal(writes.begin(), writes.end(), s->sent.begin() + 1));
}

class FailureRecorder : public PortFailureListener {
public:
    void portFailed(std::uint8_t number, const DeviceFailure& f) override {
        calls.push_back({number, f.kind});
    }
    std::vector<std::pair<int, FailureKind>> calls;
};

struct MidFrameCase {
    const char* device;
    FailureKind kind;
};

void PrintTo(const MidFrameCase& c, std::ostream* os) {
    *os << c.device << " kind " << static_cast<int>(c.kind);
}

class MidFrameFailure : public ::testing::TestWithParam<MidFrameCase> {};

TEST_P(MidFrameFailure, ReleasesThePortOnceAndDropsWhatFollows) {
    const MidFrameCase c = GetParam();
    Rig rig = makeRig(c.device);
    WaitProbe ticks;
    Workbench bench{ticks};
    FailureRecorder failures;
    bench.VicLPT.setFailureListener(&failures);
    bench.VicLPT.setDevice(1, std::move(rig.device));
    ASSERT_TRUE(Open_Port(bench, 1));
    Supply_And_Reset(bench);
    // Fails part-way into the frame's output.
    rig.failAfter(c.kind, rig.units() + (std::string(c.device) == "spi" ? 3 : 40));
    Upload_Frame(bench.lines, pattern());

    EXPECT_FALSE(bench.portOpen());
    ASSERT_EQ(failures.calls.size(), 1u);
    EXPECT_EQ(failures.calls[0].first, 1);
    EXPECT_EQ(failures.calls[0].second, c.kind);
    EXPECT_EQ(bench.VicLPT.lastFailure().kind, c.kind);
    EXPECT_TRUE(rig.released());
    // A device that still answers was left with every line low.
    if (c.kind != FailureKind::Unplugged) {
        EXPECT_TRUE(rig.linesLow());
    }
    if (rig.usedAfterRelease) {
        EXPECT_FALSE(rig.usedAfterRelease());
    }

    // Later actions reach nothing and report nothing again.
    const std::vector<WireEvent> after = rig.events();
    Upload_Frame(bench.lines, pattern());
    Lines_Off(bench);
    EXPECT_EQ(rig.events(), after);
    EXPECT_EQ(failures.calls.size(), 1u);
    // The library's or kernel's own words come with the kind.
    EXPECT_FALSE(bench.VicLPT.lastFailure().detail.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MidFrameFailure,
    ::testing::Values(MidFrameCase{"ftdi", FailureKind::Unplugged},
                      MidFrameCase{"ftdi", FailureKind::ShortWrite},
                      MidFrameCase{"ftdi-spi", FailureKind::Unplugged},
                      MidFrameCase{"ftdi-spi", FailureKind::ShortWrite},
                      MidFrameCase{"gpio", FailureKind::Unplugged},
                      MidFrameCase{"gpio", FailureKind::Busy},
                      MidFrameCase{"spi", FailureKind::Unplugged},
                      MidFrameCase{"spi", FailureKind::ShortWrite}));

}  // namespace
}  // namespace vitrolux::testing
