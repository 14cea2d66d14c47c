// Whole frames on the link and Send_Picture's condition.
#include <gtest/gtest.h>

#include <random>

#include "lcdlink/frame_upload.h"
#include "link_timeline.h"
#include "link_fixture.h"

namespace vitrolux::testing {
namespace {

// Each byte takes the low eight bits of one mt19937 draw, so a given seed always yields the same
// frame.
LcdRam randomRam(unsigned seed) {
    std::mt19937 gen(seed);
    LcdRam ram{};
    for (auto& b : ram) b = static_cast<std::uint8_t>(gen());
    return ram;
}

// A frame is 516 bytes, six banks of 86. Each bank is the command 0x80, then 0x40 plus the bank
// number, then its 84 RAM bytes sent as data. So bank 1 starts at index 86 with 0x80 and then
// 0x41.
TEST_F(OpenLink, FrameIsTheAddressedBanksInOrder) {
    const LcdRam ram = randomRam(7);
    Upload_Frame(bench.lines, ram);
    const std::vector<SerialByte> frame = decodeSerial(port.dataWrites()).bytes;
    ASSERT_EQ(frame.size(), 516u);
    EXPECT_EQ(frame, frameBytes(ram));
    EXPECT_EQ(frame[0], cmdByte(0x80));
    EXPECT_EQ(frame[1], cmdByte(0x40));
    EXPECT_EQ(frame[2], (SerialByte{true, ram[0]}));
    EXPECT_EQ(frame[86], cmdByte(0x80));  // the 87th byte
    EXPECT_EQ(frame[87], cmdByte(0x41));  // the 88th
}

// The log is cleared after the first upload, so the count covers only a frame that starts from the
// levels a finished frame leaves. All 9336 writes go to the data register, none to the control
// register.
TEST_F(OpenLink, BlankFrameAfterABlankFrameCosts9336Writes) {
    const LcdRam blank{};
    Upload_Frame(bench.lines, blank);
    port.writes.clear();
    Upload_Frame(bench.lines, blank);
    EXPECT_EQ(port.dataWrites().size(), 9336u);
    EXPECT_EQ(port.writes.size(), 9336u) << "nothing but the data register";
}

// With no port open, nothing reaches the device, yet the cached levels still end as a sent frame
// would leave them. SDIN holds bit 0 of the last byte because bits leave most significant first.
TEST(FrameUploadClosed, RunsThroughEveryByteAndLeavesAFinishedBytesLevels) {
    Workbench bench;
    RecordingDevice& port = installRecorder(bench, 1);
    LcdRam ram{};
    ram[503] = 0x01;
    Upload_Frame(bench.lines, ram);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(bench.lines.levelSCE, 1);
    EXPECT_EQ(bench.lines.levelSCLK, 0);
    EXPECT_EQ(bench.lines.levelDC, 1);
    EXPECT_EQ(bench.lines.levelSDIN, 1);  // bit 0 of LCD_Ram[503]
    EXPECT_EQ(bench.lines.Data_Image, pin::SCE | pin::DC | pin::SDIN);
}

// For cell (3, 9), y = 9 falls in bank 9 / 8 = 1 at bit 9 % 8 = 1. That gives LCD_Ram[1 * 84 + 3]
// = 0x02.
TEST_F(OpenLink, SendPicturePacksTheGridAndUploadsIt) {
    bench.picture.Pixel_Grid[cellIndex(3, 9)] = 1;  // bank 1, column 3, bit 1
    Send_Picture(bench);
    LcdRam expected{};
    expected[84 + 3] = 0x02;
    EXPECT_EQ(bench.picture.LCD_Ram, expected);
    EXPECT_EQ(decodeSerial(port.dataWrites()).bytes, frameBytes(expected));
}

// While the port is closed, the set pixel never reaches LCD_Ram, which keeps its 0xA5 fill.
TEST(SendPictureClosed, NeitherPacksNorSends) {
    Workbench bench;
    RecordingDevice& port = installRecorder(bench, 1);
    bench.picture.LCD_Ram.fill(0xA5);
    bench.picture.Pixel_Grid[cellIndex(0, 0)] = 1;
    const std::uint8_t imageBefore = bench.lines.Data_Image;

    Send_Picture(bench);
    EXPECT_EQ(bench.picture.LCD_Ram[0], 0xA5);
    EXPECT_EQ(bench.picture.LCD_Ram[503], 0xA5);
    EXPECT_EQ(bench.lines.Data_Image, imageBefore) << "not even the cached levels move";
    EXPECT_TRUE(port.writes.empty());
}

}  // namespace
}  // namespace vitrolux::testing
