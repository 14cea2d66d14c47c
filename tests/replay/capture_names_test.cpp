// Every name, prefix, suffix and mark that README lists finds its line on
// its own, one row each, and every tie that --map accepts or refuses.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "replay/capture_channels.h"

namespace vitrolux {
namespace {

// One row per spelling: a signal name as a capture might give it, and the line chooseChannels must
// assign it to.
struct NameRow {
    const char* signal;
    CaptureLine line;
};

// Short aliases so that each row of kNames and kTies fits on one line.
constexpr CaptureLine kSclk = CaptureLine::SCLK, kSdin = CaptureLine::SDIN, kSce = CaptureLine::SCE,
                      kDc = CaptureLine::DC, kRes = CaptureLine::RES, kVdd = CaptureLine::VDD;

// Each row is tried as the only variable in a capture, so a name must find its line without help
// from the other lines' names; prefixes, suffixes, active-low marks and board labels with
// alternates are each shown once on top of a base name.
const NameRow kNames[] = {
    // The names of each line.
    {"SCLK", kSclk}, {"SCK", kSclk}, {"CLK", kSclk}, {"CLOCK", kSclk}, {"SCL", kSclk}, {"SPCK", kSclk},
    {"SDIN", kSdin}, {"DIN", kSdin}, {"DN", kSdin}, {"MOSI", kSdin}, {"SDA", kSdin}, {"DATA", kSdin},
    {"SDI", kSdin}, {"SI", kSdin}, {"SDATA", kSdin},
    {"SCE", kSce}, {"CE", kSce}, {"CS", kSce}, {"SS", kSce}, {"NSS", kSce}, {"CHIPSELECT", kSce},
    {"DC", kDc}, {"D/C", kDc}, {"D_C", kDc}, {"A0", kDc}, {"DCX", kDc}, {"CD", kDc},
    {"RES", kRes}, {"RST", kRes}, {"RESET", kRes}, {"RESX", kRes},
    {"VDD", kVdd}, {"VCC", kVdd}, {"POWER", kVdd}, {"PWR", kVdd}, {"SUPPLY", kVdd},
    // Each prefix.
    {"LCD_CLK", kSclk}, {"DISP_DIN", kSdin}, {"DISPLAY_CE", kSce}, {"NOKIA_DC", kDc},
    {"NOKIA5110_RST", kRes}, {"PCD8544_VCC", kVdd}, {"SPI_MOSI", kSdin},
    // Each suffix, and both with a prefix.
    {"RES_PIN", kRes}, {"DC_LINE", kDc}, {"LCD_SCE_PIN", kSce},
    // Active-low marks.
    {"nCS", kSce}, {"RST_N", kRes}, {"RESETB", kRes}, {"CS#", kSce},
    // Board labels with alternates.
    {"DN(MOSI)", kSdin}, {"DIN/MOSI", kSdin}, {"CLK(SCK)", kSclk}, {"D/C(A0)", kDc},
};

class CaptureName : public ::testing::TestWithParam<NameRow> {};

TEST_P(CaptureName, FindsItsLineAlone) {
    const NameRow& row = GetParam();
    // One one-bit variable in scope "board" with id "!" and no --map, so it has index 0: that
    // index must land on the row's line and every other line must stay at -1, unassigned.
    const ChannelChoice c = chooseChannels({{"board", row.signal, "!", 1}}, {});
    for (int line = 0; line < kCaptureLines; ++line)
        EXPECT_EQ(c.variable[line], line == static_cast<int>(row.line) ? 0 : -1)
            << row.signal << " as " << captureLineName(static_cast<CaptureLine>(line));
}

// Test names may hold only letters, digits and underscores, so every other character becomes its
// code between underscores: "D/C" gives "D_47_C" and "D_C" gives "D_95_C", which keeps the two
// rows apart.
std::string rowName(const NameRow& row) {
    std::string out;
    for (const char* p = row.signal; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p)))
            out += *p;
        else  // D/C and D_C stay apart
            out += "_" + std::to_string(static_cast<int>(*p)) + "_";
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Readme, CaptureName, ::testing::ValuesIn(kNames),
                         [](const auto& row) { return rowName(row.param); });

// Names that look like a line's but are not.
TEST(CaptureName, OtherWordsFindNothing) {
    // Each word holds a line's name or a known prefix as a part (CLK in CLKOUT, DC in DCDC_EN, LCD
    // and SPI as prefixes, a lone D or C), yet none of them may claim a line.
    for (const char* other : {"LCD", "SPI_MISO", "D", "C", "CLKOUT", "LCD_PIN", "DCDC_EN"}) {
        const ChannelChoice c = chooseChannels({{"board", other, "!", 1}}, {});
        for (int line = 0; line < kCaptureLines; ++line) EXPECT_EQ(c.variable[line], -1) << other;
    }
}

// One --map spec and the tie it must parse to, or Tie::None when the parse must fail.
struct TieRow {
    const char* map;
    CaptureLine line;
    Tie tie;  // Tie::None: refused
};

// Accepted: SCE tied low, RES and VDD tied high, each by word, rail name, digit or "-", where "-"
// takes the level the line is allowed. Refused: the opposite level, or any other line tied at all.
const TieRow kTies[] = {
    {"SCE=low", kSce, Tie::Low},   {"SCE=GND", kSce, Tie::Low},   {"SCE=0", kSce, Tie::Low},
    {"SCE=-", kSce, Tie::Low},     {"RES=high", kRes, Tie::High}, {"RES=VCC", kRes, Tie::High},
    {"RES=1", kRes, Tie::High},    {"RES=-", kRes, Tie::High},    {"VDD=high", kVdd, Tie::High},
    {"VDD=-", kVdd, Tie::High},    {"SCE=high", kSce, Tie::None}, {"RES=low", kRes, Tie::None},
    {"VDD=gnd", kVdd, Tie::None},  {"SCLK=low", kSclk, Tie::None}, {"DC=-", kDc, Tie::None},
};

TEST(CaptureTies, BoardTiesAreAcceptedWhereTheModuleCanWork) {
    for (const TieRow& row : kTies) {
        std::vector<ChannelMapEntry> map;
        std::string error;
        // parseChannelMap returns false on a refused spec and leaves its reason in error.
        const bool ok = parseChannelMap(row.map, map, error);
        if (row.tie == Tie::None) {
            EXPECT_FALSE(ok) << row.map;
            // Every refused row shares one message, whichever line or level was wrong.
            EXPECT_NE(error.find("only SCE can be tied low, and RES and VDD high"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ok) << row.map << ": " << error;
        // An accepted spec adds exactly one entry.
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map[0].tie, row.tie) << row.map;
    }
}

TEST(CaptureTies, ATiedSceNeedsNoSignalAndIsNotSearchedFor) {
    std::vector<ChannelMapEntry> map;
    std::string error;
    ASSERT_TRUE(parseChannelMap("SCE=low", map, error));
    // CE is there, but the board ties SCE: it is not taken.
    const ChannelChoice c = chooseChannels({{"", "CLK", "!", 1}, {"", "DIN", "\"", 1}, {"", "DC", "#", 1},
                                            {"", "CE", "$", 1}},
                                           map);
    // An empty error means the choice succeeded with SCE supplied by the tie, not by a variable.
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.variable[static_cast<int>(kSce)], -1);
    EXPECT_EQ(c.tie[static_cast<int>(kSce)], Tie::Low);
    // Without it, the message says how to tie it.
    const ChannelChoice missing = chooseChannels({{"", "CLK", "!", 1}, {"", "DIN", "\"", 1}, {"", "DC", "#", 1}}, {});
    EXPECT_NE(missing.error.find("--map SCE=low where the board ties SCE to ground"), std::string::npos)
        << missing.error;
}

}  // namespace
}  // namespace vitrolux
