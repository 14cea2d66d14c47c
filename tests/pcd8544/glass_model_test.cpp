#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pcd8544/glass_presets.h"
#include "pcd8544/lcd_glass.h"

namespace vitrolux {
namespace {

Pcd8544Registers active(std::uint8_t vop, std::uint8_t bs) {
    Pcd8544Registers r;
    r.PD = false;
    r.D = true;  // normal display
    r.Vop = vop;
    r.BS = bs;
    return r;
}

// Settings that firmware people use sends: each gives a clean picture on at
// least one preset, the one said to suit it.
struct SettingCase {
    const char* name;
    std::uint8_t vop;
    std::uint8_t bs;  // 4 is bias 1/7, 3 is 1/8
    const char* preset;
};

// By name, not by bytes (the padding is uninitialised).
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class LibrarySettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(LibrarySettings, CleanOnTheirPreset) {
    const SettingCase c = GetParam();
    int clean = 0;
    for (const GlassPreset& p : glassPresets()) {
        const GlassLevels l = glassLevels(active(c.vop, c.bs), p.vth);
        if (std::string(p.name) == c.preset) {
            EXPECT_TRUE(cleanPicture(l)) << p.name << ": on " << l.on << ", off " << l.off;
        }
        clean += cleanPicture(l);
    }
    // And not on every glass: the presets differ where it matters.
    EXPECT_LT(clean, static_cast<int>(glassPresets().size()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibrarySettings,
    ::testing::Values(SettingCase{"ArduinoDefault", 40, 4, "Très sensible"},
                      SettingCase{"PythonLibrary", 48, 4, "Sensible"},
                      SettingCase{"BoardMaker3V3", 49, 4, "Sensible"},
                      SettingCase{"Vop64Bias8", 64, 3, "Moyen"},
                      SettingCase{"OurPowerOn", 72, 3, "Vitrolux"},
                      SettingCase{"Vop80Bias7", 80, 4, "Peu sensible"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GlassPresets, DefaultIsTheOneOurPowerOnSuits) {
    const GlassPreset& p = glassPresets()[kDefaultGlassPreset];
    // Our power-on is Vop 72 at bias 1/8: the best this glass can do there.
    EXPECT_EQ(bestVop(3, p.vth), 72);
    EXPECT_TRUE(cleanPicture(glassLevels(active(72, 3), p.vth)));
    // Before a preset was chosen, the other settings were blank or black.
    EXPECT_FALSE(cleanPicture(glassLevels(active(40, 4), p.vth)));
    EXPECT_FALSE(cleanPicture(glassLevels(active(80, 4), p.vth)));
}

TEST(GlassPresets, FoundByTheirThresholdElseFree) {
    for (std::size_t i = 0; i < glassPresets().size(); ++i)
        EXPECT_EQ(glassPresetFor(glassPresets()[i].vth), i);
    EXPECT_EQ(glassPresetFor(1.30), glassPresets().size());
}

// More Vop never makes a pixel lighter, on any glass at any bias, the
// clamp included.
TEST(GlassModel, MonotonicInVop) {
    for (double vth : {kMinVth, 0.97, 1.23, 1.39, kMaxVth})
        for (std::uint8_t bs = 0; bs < 8; ++bs) {
            GlassLevels prev{};
            PixelVoltages prevV{};
            for (int vop = 0; vop <= 127; ++vop) {
                const Pcd8544Registers r = active(static_cast<std::uint8_t>(vop), bs);
                const GlassLevels l = glassLevels(r, vth);
                const PixelVoltages v = pixelVoltages(r);
                ASSERT_GE(l.on, prev.on) << "vth " << vth << " bs " << int(bs) << " vop " << vop;
                ASSERT_GE(l.off, prev.off) << "vth " << vth << " bs " << int(bs) << " vop " << vop;
                ASSERT_GE(v.on, prevV.on);
                ASSERT_GT(v.on, v.off - 1e-12);
                prev = l;
                prevV = v;
            }
        }
}

TEST(GlassModel, VlcdClampedAtTheGeneratorsLimit) {
    EXPECT_NEAR(generatedVlcd(90), 8.46, 1e-9);
    EXPECT_FALSE(vlcdClamped(90));
    EXPECT_TRUE(vlcdClamped(91));
    EXPECT_DOUBLE_EQ(generatedVlcd(91), glass::kVlcdMax);
    EXPECT_DOUBLE_EQ(generatedVlcd(127), glass::kVlcdMax);
    EXPECT_NEAR(vlcd(127), 10.68, 1e-9);  // what Vop asked for
    EXPECT_DOUBLE_EQ(pixelVoltages(active(127, 3)).on, pixelVoltages(active(91, 3)).on);
    EXPECT_DOUBLE_EQ(generatedVlcd(0), 0.0);
}

TEST(GlassModel, PixelVoltagesFollowTheBias) {
    // Vop 72, bias 1/8: VLCD 7.38 V; on sqrt((64 + 47) / 48) / 8 of it, off
    // sqrt((36 + 47) / 48) / 8.
    const PixelVoltages v = pixelVoltages(active(72, 3));
    EXPECT_NEAR(v.on, 1.4028, 1e-4);
    EXPECT_NEAR(v.off, 1.2131, 1e-4);
    EXPECT_EQ(biasDivisor(4), 7);
    EXPECT_EQ(biasDivisor(0), 11);
}

// The best Vop of each preset at the bias its settings use is clean and
// close to those settings.
TEST(GlassModel, BestVopIsCleanAndNearTheSettingsAPresetSuits) {
    struct Case {
        std::size_t preset;
        std::uint8_t bs;
        int near;
    };
    for (const Case c : {Case{0, 4, 40}, Case{1, 4, 48}, Case{2, 3, 64}, Case{3, 3, 72},
                         Case{4, 4, 80}}) {
        const double vth = glassPresets()[c.preset].vth;
        const std::uint8_t best = bestVop(c.bs, vth);
        EXPECT_TRUE(cleanPicture(glassLevels(active(best, c.bs), vth))) << c.preset;
        EXPECT_NEAR(best, c.near, 2) << c.preset;
    }
    EXPECT_EQ(bestVop(3, glass::kVth), 72);
}

TEST(GlassModel, RenderedWithTheChosenThreshold) {
    const Pcd8544Registers r = active(40, 4);
    LcdRam ram{};
    ram[0] = 0x01;  // pixel (0, 0) on
    GlassImage dflt, sensitive;
    renderGlass({true, true, &r, &ram, glass::kVth}, dflt);
    renderGlass({true, true, &r, &ram, glassPresets()[0].vth}, sensitive);
    EXPECT_LT(dflt[0], 10);  // nearly blank on our glass
    EXPECT_GT(sensitive[0], 200);
    EXPECT_LT(sensitive[1], 40);
}

}  // namespace
}  // namespace vitrolux
