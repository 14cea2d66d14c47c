// The seven line setters, Lines_Off, Open_Port and the port layer beneath.
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

// Each row is one data-line setter, called through a member pointer, paired with the data-register
// bit it owns and a name that labels the case.
struct SetterCase {
    const char* name;
    void (LineDriver::*set)(std::uint8_t);
    std::uint8_t mask;
};

// gtest calls this to print the parameter in failure messages, so only the line's name shows.
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

// OpenLink supplies an open port with every line already driven low.
class EachDataLine : public OpenLink, public ::testing::WithParamInterface<SetterCase> {};

// The sequence 0, 1, 1, 0, 0 must produce exactly two writes, one per real transition. A repeated
// level writes nothing.
TEST_P(EachDataLine, WritesOnlyWhenItsLevelChanges) {
    const SetterCase c = GetParam();
    LineDriver& lines = bench.lines;
    (lines.*c.set)(0);
    EXPECT_TRUE(port.writes.empty()) << "already low after Lines_Off";
    (lines.*c.set)(1);
    (lines.*c.set)(1);
    (lines.*c.set)(0);
    (lines.*c.set)(0);
    EXPECT_EQ(port.writes, (std::vector<PortWrite>{DataW(c.mask), DataW(0x00)}));
    EXPECT_EQ(lines.Data_Image, 0);
}

// Each line owns one bit, from SCLK at 0x01 up to VDD at 0x20. The lambda turns each row's name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Setters, EachDataLine,
    ::testing::Values(SetterCase{"SCLK", &LineDriver::Set_SCLK, 0x01},
                      SetterCase{"SDIN", &LineDriver::Set_SDIN, 0x02},
                      SetterCase{"RES", &LineDriver::Set_RES, 0x04},
                      SetterCase{"SCE", &LineDriver::Set_SCE, 0x08},
                      SetterCase{"DC", &LineDriver::Set_DC, 0x10},
                      SetterCase{"VDD", &LineDriver::Set_VDD, 0x20}),
    [](const auto& row) { return std::string(row.param.name); });

// Each write carries the whole image. VDD gives 0x20, adding SCE (0x08) gives 0x28, adding RES
// (0x04) gives 0x2C, and dropping VDD leaves 0x0C.
TEST_F(OpenLink, EachWriteCarriesEveryLinesLevel) {
    bench.lines.Set_VDD(1);
    bench.lines.Set_SCE(1);
    bench.lines.Set_RES(1);
    bench.lines.Set_VDD(0);
    EXPECT_EQ(port.dataWrites(), (std::vector<std::uint8_t>{0x20, 0x28, 0x2C, 0x0C}));
}

// Interrupt enable is bit 0x10 of the control register. Like the data lines, it writes only on a
// change and never touches the data register.
TEST_F(OpenLink, InterruptEnableWritesTheControlRegisterOnly) {
    bench.lines.Set_IRQ_Enable(1);
    bench.lines.Set_IRQ_Enable(1);
    bench.lines.Set_IRQ_Enable(0);
    EXPECT_EQ(port.writes, (std::vector<PortWrite>{ControlW(0x10), ControlW(0x00)}));
}

// Lines_Off writes control 0 and then data 0 on every call, even when both are already zero. It
// also zeroes Cursor_Pos and Scroll_Dir.
TEST_F(OpenLink, LinesOffAlwaysWritesBothRegistersAndResetsTheLinkState) {
    bench.lines.Set_VDD(1);
    bench.lines.Set_SDIN(1);
    bench.picture.Cursor_Pos = 123;
    bench.Scroll_Dir = 3;
    port.writes.clear();

    Lines_Off(bench);
    Lines_Off(bench);  // already low: written all the same
    EXPECT_EQ(port.writes,
              (std::vector<PortWrite>{ControlW(0x00), DataW(0x00), ControlW(0x00), DataW(0x00)}));
    EXPECT_EQ(bench.picture.Cursor_Pos, 0);
    EXPECT_EQ(bench.Scroll_Dir, 0);

    // The cached levels went low with the image: the next change is written
    // alone, and a setter asked for low writes nothing.
    port.writes.clear();
    // SDIN was cleared with the image, so asking for low writes nothing. SCLK high then writes
    // 0x01 alone, which shows that VDD's bit is gone too.
    bench.lines.Set_SDIN(0);
    bench.lines.Set_SCLK(1);
    EXPECT_EQ(port.writes, std::vector<PortWrite>{DataW(0x01)});
}

// While closed, a setter still updates Data_Image to 0x20 but reaches no device. The later
// Open_Port sets mode 1 and writes both registers as zero.
TEST(LineDriverClosed, ChangesTheImageYetReachesNoDeviceAndTheNextOpenWritesZero) {
    Workbench bench;
    RecordingDevice& port = installRecorder(bench, 1);
    bench.lines.Set_VDD(1);
    Lines_Off(bench);
    bench.lines.Set_VDD(1);
    EXPECT_EQ(bench.lines.Data_Image, 0x20);
    EXPECT_TRUE(port.writes.empty());

    ASSERT_TRUE(Open_Port(bench, 1));
    EXPECT_EQ(port.writes, (std::vector<PortWrite>{ModeW(1), ControlW(0x00), DataW(0x00)}));
    EXPECT_EQ(bench.lines.Data_Image, 0);
}

// n is passed to Open_Port unchanged. opened is its expected return value, and number is the port
// expected to be open afterwards, with 0 meaning none.
struct OpenCase {
    std::int32_t n;
    bool opened;
    std::uint8_t number;  // Lpt_Open_Number afterwards
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << "n = " << c.n; }

// This fixture is plain, not OpenLink, because each case builds its own bench with three devices.
class OpenPortNumber : public ::testing::TestWithParam<OpenCase> {};

// Only the device whose number matches the expected open port is opened and written to. A failing
// case expects number 0, so no device matches. Data_Image and Cursor_Pos are reset whether or not
// the open succeeds.
TEST_P(OpenPortNumber, OpensOnlyOneOrTwoAndAlwaysDrivesTheLinesLow) {
    const OpenCase c = GetParam();
    Workbench bench;
    RecordingDevice* ports[] = {&installRecorder(bench, 1), &installRecorder(bench, 2),
                                &installRecorder(bench, 3)};
    bench.lines.Set_VDD(1);
    bench.picture.Cursor_Pos = 9;

    EXPECT_EQ(Open_Port(bench, c.n), c.opened);
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), c.number);
    EXPECT_EQ(bench.lines.Data_Image, 0);
    EXPECT_EQ(bench.picture.Cursor_Pos, 0);
    for (int i = 0; i < 3; ++i) {
        const bool chosen = i + 1 == c.number;
        EXPECT_EQ(ports[i]->opens, chosen ? 1 : 0) << "LPT" << i + 1;
        if (chosen)
            EXPECT_EQ(ports[i]->writes, (std::vector<PortWrite>{ModeW(1), ControlW(0), DataW(0)}));
        else
            EXPECT_TRUE(ports[i]->writes.empty()) << "LPT" << i + 1;
    }
}

// The cases -1 and 257 must fail, so the whole 32-bit argument is checked rather than its low
// byte.
INSTANTIATE_TEST_SUITE_P(Numbers, OpenPortNumber,
                         ::testing::Values(OpenCase{1, true, 1}, OpenCase{2, true, 2},
                                           OpenCase{0, false, 0}, OpenCase{3, false, 0},
                                           OpenCase{-1, false, 0},
                                           OpenCase{257, false, 0}), ::vitrolux::testing::CaseName{});  // 257 & 0xFF == 1

// The device's own failure text is kept verbatim as lastOpenError. No port counts as open, and the
// device sees no write.
TEST(OpenPort, FailedOpenKeepsTheDevicesReasonAndLeavesNoPortOpen) {
    Workbench bench;
    RecordingDevice& port = installRecorder(bench, 2);
    port.failOpen = true;
    port.failReason = "/dev/parport1: Permission denied";
    bench.picture.Cursor_Pos = 4;

    EXPECT_FALSE(Open_Port(bench, 2));
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 0);
    EXPECT_EQ(bench.VicLPT.lastOpenError(), "/dev/parport1: Permission denied");
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(bench.picture.Cursor_Pos, 0) << "Lines_Off runs whatever the outcome";
}

// With no device installed for the number, the error text still names the port, here LPT2.
TEST(OpenPort, NumberWithoutDeviceFailsWithAReason) {
    Workbench bench;
    EXPECT_FALSE(Open_Port(bench, 2));
    EXPECT_NE(bench.VicLPT.lastOpenError().find("LPT2"), std::string::npos);
}

// A second open reports success but keeps LPT1 open and never opens LPT2. The mode and zeroing
// writes land on the port already open.
TEST(OpenPort, SecondOpenLeavesTheOpenPortAndItsNumberButDrivesItsLinesLow) {
    Workbench bench;
    RecordingDevice& first = installRecorder(bench, 1);
    RecordingDevice& second = installRecorder(bench, 2);
    ASSERT_TRUE(Open_Port(bench, 1));
    bench.lines.Set_VDD(1);
    first.writes.clear();

    EXPECT_TRUE(Open_Port(bench, 2));
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 1);
    EXPECT_EQ(second.opens, 0);
    EXPECT_EQ(first.writes, (std::vector<PortWrite>{ModeW(1), ControlW(0), DataW(0)}));
}

// Before any open, data, control, mode and close all reach nothing. After Lpt_Close, writes are
// dropped again and the open number returns to 0.
TEST(LptPort, WritesAndCloseReachNothingWhileNoPortIsOpen) {
    Workbench bench;
    RecordingDevice& port = installRecorder(bench, 1);
    LptPort& lpt = bench.VicLPT;
    lpt.Lpt_Write_Data(0x3F);
    lpt.Lpt_Write_Control(0x10);
    lpt.Lpt_Set_Mode(1);
    lpt.Lpt_Close();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(port.closes, 0);

    lpt.Lpt_Open(1);
    lpt.Lpt_Write_Data(0x01);
    lpt.Lpt_Close();
    lpt.Lpt_Write_Data(0x02);
    EXPECT_EQ(port.writes, std::vector<PortWrite>{DataW(0x01)});
    EXPECT_EQ(port.closes, 1);
    EXPECT_EQ(lpt.Lpt_Open_Number(), 0);
}

// Installing a new device in the open slot closes the old one first, leaves no port open, and
// sends later writes nowhere.
TEST(LptPort, ReplacingTheOpenDeviceReleasesItFirst) {
    // The device outlives no slot, so its release is counted outside it.
    struct ReleaseCounter : RecordingDevice {
        explicit ReleaseCounter(int& n) : released(n) {}
        void close() override { ++released; }
        int& released;
    };
    Workbench bench;
    int released = 0;
    bench.VicLPT.setDevice(1, std::make_unique<ReleaseCounter>(released));
    bench.VicLPT.Lpt_Open(1);
    RecordingDevice& replacement = installRecorder(bench, 1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 0);
    bench.VicLPT.Lpt_Write_Data(0x01);  // no port open: must not reach the old one
    EXPECT_TRUE(replacement.writes.empty());
}

// Inside the Shift, only changed levels write, each carrying the full image. Starting from VDD at
// 0x20, SCE gives 0x28, each SCLK pulse gives 0x29 then 0x28, and DC gives 0x38. The checks run
// after the Shift's scope ends, where the final levels must be back in the driver.
TEST_F(OpenLink, ShiftSendsItsWritesInOrderAndStoresTheLevelsBack) {
    bench.lines.Set_VDD(1);
    port.writes.clear();
    std::vector<std::uint8_t> expected;
    {
        LineDriver::Shift shift(bench.lines);
        shift.Set_SCE(1);
        expected.push_back(0x28);
        shift.Set_SCE(1);  // no change: no write
        for (int i = 0; i < 20; ++i) {  // more writes than one block holds
            shift.Set_SCLK(1);
            shift.Set_SCLK(0);
            expected.insert(expected.end(), {0x29, 0x28});
        }
        shift.Set_DC(1);
        expected.push_back(0x38);
    }
    EXPECT_EQ(port.dataWrites(), expected);
    EXPECT_EQ(bench.lines.Data_Image, 0x38);
    EXPECT_EQ(bench.lines.levelSCE, 1);
    EXPECT_EQ(bench.lines.levelDC, 1);
    EXPECT_EQ(bench.lines.levelSCLK, 0);
    EXPECT_EQ(bench.lines.levelVDD, 1);
}

// A block follows the same open-port rule as single writes. Once the port is open, each value
// reaches the device in order, and the observer sees the very same sequence.
TEST(LptPort, BlockOfDataWritesFollowsTheOpenPortRuleAndReachesTheObserver) {
    struct Seen : DataWriteObserver {
        void dataWritten(std::uint8_t v) override { values.push_back(v); }
        std::vector<std::uint8_t> values;
    } seen;
    Workbench bench;
    RecordingDevice& port = installRecorder(bench, 1);
    bench.VicLPT.setDataObserver(&seen);
    const std::uint8_t block[] = {0x01, 0x00, 0x08};
    bench.VicLPT.writeDataBlock(block, 3);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(seen.values.empty());

    bench.VicLPT.Lpt_Open(1);
    bench.VicLPT.writeDataBlock(block, 3);
    EXPECT_EQ(port.dataWrites(), (std::vector<std::uint8_t>{0x01, 0x00, 0x08}));
    EXPECT_EQ(seen.values, port.dataWrites());
}

}  // namespace
}  // namespace vitrolux::testing
