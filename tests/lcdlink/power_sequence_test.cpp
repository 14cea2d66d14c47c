#include "lcdlink/power_sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lcdlink/byte_link.h"
#include "lcdlink/workbench.h"
#include "link_timeline.h"
#include "text/text_render.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// A workbench whose port 1 logs onto a timeline, with a clock that logs
// waits there too; the port is open and every line low, as after the port's
// box is checked.
class PowerSequenceTest : public ::testing::Test {
protected:
    PowerSequenceTest() {
        bench.VicLPT.setDevice(1, std::make_unique<TimelineDevice>(timeline));
        Open_Port(bench, 1);
        timeline.events.clear();
    }
    Timeline timeline;
    TimelineTicks ticks{timeline};
    Workbench bench{ticks};
};

struct SupplyCase {
    const char* name;
    bool linkTrafficBefore;  // SCE, D/C and SDIN left high by an upload
    std::vector<Event> expected;
};

class SupplyAndReset : public PowerSequenceTest,
                       public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(SupplyAndReset, WritesAndWaitsInOrder) {
    const SupplyCase& c = GetParam();
    if (c.linkTrafficBefore) {
        bench.lines.Set_SCE(1);
        bench.lines.Set_DC(1);
        bench.lines.Set_SDIN(1);
        timeline.events.clear();
    }
    Supply_And_Reset(bench);
    EXPECT_EQ(timeline.events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FromLinesOff, SupplyAndReset,
    ::testing::Values(
        SupplyCase{"AllLinesLow", false,
                   {D(0x20), W(500), D(0x28), D(0x2C), W(200), D(0x28), W(200), D(0x2C)}},
        // Chip enable is already high, so setting it writes nothing.
        SupplyCase{"AfterUploadWhileOff", true,
                   {D(0x3A), W(500), D(0x3E), W(200), D(0x3A), W(200), D(0x3E)}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PowerSequenceTest, PowerOnInitialisesThenSendsThreeFramesWithNoFurtherWait) {
    bench.picture.Pixel_Grid[cellIndex(50, 40)] = 1;  // an unsent edit
    Power_On_Module(bench);

    // The supply and reset part, then nothing but link traffic.
    const std::vector<Event> head(timeline.events.begin(), timeline.events.begin() + 8);
    EXPECT_EQ(head, supplyAndResetFromLinesOff());
    EXPECT_EQ(timeline.waitCount(), 3);

    const SerialDecode link = decodeAfterSupplyAndReset(timeline);
    EXPECT_EQ(link.supplyOrResetDrops, 0);

    Picture top;  // the picture after the first word only
    Draw_Text(top, kNormalSize, "Pixado");
    std::vector<SerialByte> expected = {cmdByte(0x21), cmdByte(0xC8), cmdByte(0x06),
                                        cmdByte(0x13), cmdByte(0x20), cmdByte(0x0C)};
    for (const LcdRam& frame : {LcdRam{}, top.LCD_Ram, bench.picture.LCD_Ram}) {
        const auto bytes = frameBytes(frame);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(link.bytes, expected);
    // Every data-register write left VDD and RES high.
    const std::vector<std::uint8_t> writes = timeline.dataWrites();
    for (std::size_t i = 5; i < writes.size(); ++i)
        ASSERT_EQ(writes[i] & 0x24, 0x24) << "write " << i;
}

TEST_F(PowerSequenceTest, GreetingReplacesBothPictures) {
    bench.picture.LCD_Ram.fill(0x5A);
    bench.picture.Pixel_Grid[cellIndex(50, 40)] = 1;
    Power_On_Module(bench);
    const Picture& p = bench.picture;
    EXPECT_EQ(p.Cursor_Pos, testing::sheet::kAfterGreeting);

    // First word in bank 0 columns 0..35, second over banks 1 and 2 (bits
    // 2..7 of bank 1 are its upper half), banks 3..5 blank.
    Picture expected;
    Draw_Text(expected, kNormalSize, "Pixado");
    Set_Text_Pos(expected, 1, 3);
    Draw_Text(expected, kDoubleSize, "GLOWBAR");
    EXPECT_EQ(p.LCD_Ram, expected.LCD_Ram);
    for (int i = testing::sheet::kAfterGreeting; i < kRamBytes; ++i) ASSERT_EQ(p.LCD_Ram[i], 0) << "byte " << i;

    // Pixel_Grid follows LCD_Ram: the unsent edit is gone, P's stem shows.
    EXPECT_EQ(p.Pixel_Grid[cellIndex(50, 40)], 0);
    EXPECT_EQ(p.Pixel_Grid[cellIndex(0, 0)], 0);
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(p.Pixel_Grid[cellIndex(0, y)], 1) << "row " << y;
    for (int x = 0; x < kColumns; ++x)
        for (int b = 0; b < kBanks; ++b)
            for (int k = 0; k < 8; ++k)
                ASSERT_EQ(p.Pixel_Grid[cellIndex(x, 8 * b + k)],
                          (p.LCD_Ram[b * kColumns + x] >> k) & 1);
}

}  // namespace
}  // namespace vitrolux::testing
