// The bring-up's pictures as the glass of a virtual module shows them, the
// contrast command bytes as the data sheet encodes them, and the sweep's
// positions judged on the data sheet's VLCD limit and the glass model.
#include <gtest/gtest.h>

#include <memory>

#include "lcdlink/bring_up.h"
#include "lcdlink/send_sequence.h"
#include "link_timeline.h"
#include "module_fixture.h"
#include "pcd8544/glass_presets.h"
#include "pcd8544/lcd_glass.h"
#include "recording_device.h"

namespace vitrolux::testing {
namespace {

class BringUpPictures : public ModuleTest {
protected:
    GlassImage glassAfter(BringUpPicture picture) {
        Show_Bring_Up_Picture(bench, picture);
        GlassImage glass{};
        module->renderGlass(glass);
        return glass;
    }
};

// What each step shows, pixel by pixel: all dark, all clear, then 4 x 4
// squares with the top-left one dark. Dark and clear are judged against
// half of full darkness, with the power-on's Vop and bias.
TEST_F(BringUpPictures, EachStepShowsItsPicture) {
    switchOnForPictures(bench, {});
    // A RAM that is neither empty nor full: "all dark" must not come from it.
    for (int x = 0; x < kColumns; ++x) dataBytes({static_cast<std::uint8_t>(x * 37)});
    const GlassImage dark = glassAfter(BringUpPicture::AllDark);
    const GlassImage clear = glassAfter(BringUpPicture::AllClear);
    const GlassImage checker = glassAfter(BringUpPicture::Checker);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kColumns + x);
            ASSERT_GT(dark[at], 200) << x << "," << y;
            ASSERT_LT(clear[at], 55) << x << "," << y;
            const bool squareDark = (x / 4 + y / 4) % 2 == 0;
            ASSERT_EQ(checker[at] > 128, squareDark) << x << "," << y;
        }
    EXPECT_FALSE(module->registers().H) << "left in the basic set";
}

// Vop and bias in the extended set, then back to the basic set: 0x21, then
// bias system 0001 0 BS2 BS1 BS0, Vop 1 Vop6..Vop0, then 0x20.
TEST(ContrastCommands, BiasThenVopInTheExtendedSet) {
    struct Case {
        ContrastSetting setting;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{{58, 4}, {0x21, 0x14, 0xBA, 0x20}}, Case{{0, 0}, {0x21, 0x10, 0x80, 0x20}},
                          Case{{127, 7}, {0x21, 0x17, 0xFF, 0x20}}}) {
        Workbench bench;
        auto owned = std::make_unique<RecordingDevice>();
        RecordingDevice& device = *owned;
        bench.VicLPT.setDevice(1, std::move(owned));
        ASSERT_TRUE(Open_Port(bench, 1));
        device.writes.clear();
        Set_Contrast_And_Bias(bench.lines, c.setting);
        std::vector<SerialByte> expected;
        for (std::uint8_t b : c.bytes) expected.push_back(cmdByte(b));
        EXPECT_EQ(decodeSerial(device.dataWrites()).bytes, expected) << int{c.setting.vop};
    }
}

// The module takes them: its registers hold the setting and it is active.
TEST_F(BringUpPictures, TheModuleTakesTheSetting) {
    switchOnForPictures(bench, {});
    Set_Contrast_And_Bias(bench.lines, {58, 4});
    EXPECT_EQ(module->registers().Vop, 58);
    EXPECT_EQ(module->registers().BS, 4);
    EXPECT_FALSE(module->registers().H);
    EXPECT_FALSE(module->registers().PD);
}

// Every position stays within what the generator gives (8.5 V at most),
// covers bias 1/9 to 1/6, and every liquid of the glass model finds a
// clean picture at each of these biases (but the least sensitive at 1/9,
// which would need more than 8.5 V).
TEST(ContrastSweep, StaysInTheGeneratorsRangeAndFindsEveryLiquid) {
    const std::vector<ContrastSetting> positions = contrastSweep();
    ASSERT_FALSE(positions.empty());
    for (const ContrastSetting& p : positions) {
        EXPECT_LE(3.06 + 0.06 * p.vop, 8.5) << int{p.vop};
        EXPECT_GT(p.vop, 0) << "Vop 0 switches the generator off";
    }
    for (const GlassPreset& preset : glassPresets())
        for (int bs : {2, 3, 4, 5}) {
            if (std::string(preset.id) == "insensitive" && bs == 2) continue;
            int clean = 0;
            for (const ContrastSetting& p : positions) {
                if (p.bs != bs) continue;
                Pcd8544Registers r;
                r.Vop = p.vop;
                r.BS = p.bs;
                clean += cleanPicture(glassLevels(r, preset.vth)) ? 1 : 0;
            }
            EXPECT_GE(clean, 1) << preset.id << " at BS " << bs;
        }
    // One bias alone when asked, any of the eight.
    for (int bs : {3, 7}) {
        const std::vector<ContrastSetting> one = contrastSweep(bs);
        ASSERT_FALSE(one.empty());
        for (const ContrastSetting& p : one) EXPECT_EQ(p.bs, bs);
    }
}

}  // namespace
}  // namespace vitrolux::testing
