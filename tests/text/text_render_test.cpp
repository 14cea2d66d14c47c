/*
 * Tests the text routines against bytes worked out by hand: the 5 x 7 font table, Draw_Char in
 * both sizes, Draw_Text and Set_Text_Pos. Most cases start from filledPicture and check with
 * expectOnly, so a stray write anywhere in the 504 bytes fails as surely as a wrong one. Drawn
 * columns are the font's columns moved up one bit, and codes such as 0, 31, 123 and 200 draw the
 * same checkerboard as the backslash.
 */
#include "text/text_render.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "text/font_5x7.h"
#include "sheet_numbers.h"

namespace vitrolux {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose LCD_Ram is all 0xFF, so that every byte a routine writes,
// zero or not, shows, and every byte it leaves alone keeps 0xFF.
Picture filledPicture(std::int32_t cursor) {
    Picture p;
    p.LCD_Ram.fill(0xFF);
    p.Cursor_Pos = cursor;
    return p;
}

// Checks ram[at..] == bytes and that every byte outside `written` is 0xFF.
void expectOnly(const LcdRam& ram, const std::vector<std::pair<int, Bytes>>& written) {
    // Runs may overlap, but each must lie within the RAM, since at + i indexes the array directly.
    std::array<bool, kRamBytes> touched{};
    for (const auto& [at, bytes] : written)
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            EXPECT_EQ(ram[at + i], bytes[i]) << "byte " << at + i;
            touched[at + i] = true;
        }
    for (int i = 0; i < kRamBytes; ++i) {
        if (!touched[i]) {
            EXPECT_EQ(ram[i], 0xFF) << "byte " << i << " should be untouched";
        }
    }
}

TEST(Font5x7, OnlyPercentHasBitSevenAndOnlyInItsFirstTwoColumns) {
    for (int code = kFirstGlyphCode; code <= kLastGlyphCode; ++code)
        for (int i = 0; i < kGlyphColumns; ++i) {
            // Bit 7 is the one the drawing shift pushes out of the byte, so this pins down the
            // only glyph that loses pixels.
            const bool top = Font_5x7[(code - kFirstGlyphCode) * kGlyphColumns + i] & 0x80;
            EXPECT_EQ(top, code == 37 && i < 2) << "code " << code << " column " << i;
        }
}

TEST(Font5x7, FirstLastAndCheckerboardGlyphs) {
    auto glyph = [](int code) {
        const auto* g = &Font_5x7[(code - kFirstGlyphCode) * kGlyphColumns];
        return Bytes(g, g + kGlyphColumns);
    };
    EXPECT_EQ(glyph(32), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00}));
    // 32 and 122 bound the table; 92 is the checkerboard that codes outside it fall back to.
    EXPECT_EQ(glyph(92), (Bytes{0x55, 0x2A, 0x55, 0x2A, 0x55}));
    EXPECT_EQ(glyph(122), (Bytes{0x44, 0x64, 0x54, 0x4C, 0x44}));
}

struct NormalCase {
    const char* name;
    std::int32_t pos;
    std::uint8_t code;
    Bytes bytes;  // written from pos on
};

class DrawNormal : public ::testing::TestWithParam<NormalCase> {};

TEST_P(DrawNormal, WritesSixWholeBytesAndAdvancesSix) {
    const NormalCase& c = GetParam();
    Picture p = filledPicture(c.pos);
    Draw_Char(p, kNormalSize, c.code);
    expectOnly(p.LCD_Ram, {{c.pos, c.bytes}});
    EXPECT_EQ(p.Cursor_Pos, c.pos + 6);
}

// Each drawn column is the font column shifted left one bit, then one 0x00 spacer: the
// checkerboard's 0x55 and 0x2A become 0xAA and 0x54, and z's 0x44 becomes 0x88.
const Bytes kCheckerNormal{0xAA, 0x54, 0xAA, 0x54, 0xAA, 0x00};
const Bytes kANormal{0xFC, 0x22, 0x22, 0x22, 0xFC, 0x00};

INSTANTIATE_TEST_SUITE_P(
    Glyphs, DrawNormal,
    ::testing::Values(
        NormalCase{"A_at_0", 0, 65, kANormal},
        NormalCase{"Space", 0, 32, Bytes(6, 0x00)},
        NormalCase{"Exclamation", 0, 33, {0x00, 0x00, 0x5E, 0x00, 0x00, 0x00}},
        NormalCase{"z_last_glyph", 0, 122, {0x88, 0xC8, 0xA8, 0x98, 0x88, 0x00}},
        NormalCase{"Percent_loses_bit_7", 0, 37, {0x88, 0x90, 0x20, 0x4C, 0x8C, 0x00}},
        NormalCase{"Backslash", 0, 92, kCheckerNormal},
        NormalCase{"Code31", 0, 31, kCheckerNormal},
        NormalCase{"Code123", 0, 123, kCheckerNormal},
        NormalCase{"Code200", 0, 200, kCheckerNormal},
        NormalCase{"Code0", 0, 0, kCheckerNormal},
        // Columns 80..83 of bank 0, then columns 0 and 1 of bank 1.
        NormalCase{"AcrossBank", 80, 65, kANormal},
        NormalCase{"LastCell", 498, 65, kANormal}),
    [](const auto& row) { return std::string(row.param.name); });

struct DoubleCase {
    const char* name;
    std::int32_t pos;
    std::uint8_t code;
    Bytes upper;  // from pos - 84 on
    Bytes lower;  // from pos on
};

class DrawDouble : public ::testing::TestWithParam<DoubleCase> {};

// Ten glyph columns in both banks; of the spacing columns only the last one
// in the lower bank is cleared.
TEST_P(DrawDouble, SpreadsOverTwoBanksAndAdvancesTwelve) {
    const DoubleCase& c = GetParam();
    Picture p = filledPicture(c.pos);
    Draw_Char(p, kDoubleSize, c.code);
    expectOnly(p.LCD_Ram, {{c.pos - 84, c.upper}, {c.pos, c.lower}, {c.pos + 11, {0x00}}});
    EXPECT_EQ(p.Cursor_Pos, c.pos + 12);
}

// Each shifted column is doubled both ways: its low nibble, each bit made two, goes to the bank
// above and its high nibble to pos's bank. A's 0xFC gives 0xF0 above and 0xFF below; 0x22 gives
// 0x0C in both.
const Bytes kAUpper{0xF0, 0xF0, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0xF0, 0xF0};
const Bytes kALower{0xFF, 0xFF, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0xFF, 0xFF};

INSTANTIATE_TEST_SUITE_P(
    Glyphs, DrawDouble,
    ::testing::Values(
        DoubleCase{"A_at_84", 84, 65, kAUpper, kALower},
        // Every nibble value of the checkerboard: 0xA, 0x4 and 0x5.
        DoubleCase{"Code200_checkerboard", 84, 200,
                   {0xCC, 0xCC, 0x30, 0x30, 0xCC, 0xCC, 0x30, 0x30, 0xCC, 0xCC},
                   {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC}},
        DoubleCase{"Percent_loses_bit_7", 200, 37,
                   {0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xF0, 0xF0, 0xF0},
                   {0xC0, 0xC0, 0xC3, 0xC3, 0x0C, 0x0C, 0x30, 0x30, 0xC0, 0xC0}},
        DoubleCase{"LastCell", 492, 65, kAUpper, kALower}),
    [](const auto& row) { return std::string(row.param.name); });

struct SkipCase {
    const char* name;
    std::uint8_t size;
    std::int32_t pos;
};

class DrawSkipped : public ::testing::TestWithParam<SkipCase> {};

// Characters that would not lie wholly inside LCD_Ram are not drawn at all.
TEST_P(DrawSkipped, ChangesNothing) {
    const SkipCase& c = GetParam();
    Picture p = filledPicture(c.pos);
    p.LCD_Ram[0] = 0x12;  // not all 0xFF, so a blank glyph write would show
    const LcdRam before = p.LCD_Ram;
    Draw_Char(p, c.size, 65);
    EXPECT_EQ(p.LCD_Ram, before);
    EXPECT_EQ(p.Cursor_Pos, c.pos);
}

// Double size needs a bank above and twelve bytes to the end, 84 <= pos and pos + 12 <= 504, so
// 492 draws and 493 is skipped; normal size needs 0 <= pos and pos + 6 <= 504, so 498 draws and
// 499 is skipped. Size 2 is neither size.
INSTANTIATE_TEST_SUITE_P(
    Positions, DrawSkipped,
    ::testing::Values(SkipCase{"DoubleInTopBank_83", kDoubleSize, 83},
                      SkipCase{"DoubleAt_0", kDoubleSize, 0},
                      SkipCase{"DoublePastEnd_493", kDoubleSize, 493},
                      SkipCase{"DoubleAt_504", kDoubleSize, 504},
                      SkipCase{"DoubleAtIntMax", kDoubleSize, INT32_MAX},
                      SkipCase{"NormalPastEnd_499", kNormalSize, 499},
                      SkipCase{"NormalAt_504", kNormalSize, 504},
                      SkipCase{"NormalAtMinus1", kNormalSize, -1},
                      SkipCase{"NormalAtIntMin", kNormalSize, INT32_MIN},
                      SkipCase{"NormalAtIntMax", kNormalSize, INT32_MAX},
                      SkipCase{"UnknownSize", 2, 100}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DrawText, EmptyStringChangesNothing) {
    Picture p = filledPicture(10);
    Draw_Text(p, kNormalSize, "");
    Draw_Text(p, kDoubleSize, "");
    expectOnly(p.LCD_Ram, {});
    EXPECT_EQ(p.Cursor_Pos, 10);
}

// The power-on greeting: six letters in bank 0, then seven double-size
// letters filling banks 1 and 2, which ends at bank 3, column 0.
TEST(DrawText, GreetingFillsItsCellsInOrder) {
    Picture p;
    Draw_Text(p, kNormalSize, "Pixado");
    EXPECT_EQ(p.Cursor_Pos, 36);
    EXPECT_EQ(Bytes(p.LCD_Ram.begin(), p.LCD_Ram.begin() + 6),
              (Bytes{0xFE, 0x12, 0x12, 0x12, 0x0C, 0x00}));  // P
    EXPECT_EQ(Bytes(p.LCD_Ram.begin() + 30, p.LCD_Ram.begin() + 36),
              (Bytes{0x70, 0x88, 0x88, 0x88, 0x70, 0x00}));  // o

    // Text column 1 of row 3 is (3 - 1) * 84 = 168; the double letters' upper halves then fall in
    // bank 1 and the lower halves in bank 2.
    Set_Text_Pos(p, 1, 3);
    EXPECT_EQ(p.Cursor_Pos, 168);
    Draw_Text(p, kDoubleSize, "GLOWBAR");
    EXPECT_EQ(p.Cursor_Pos, testing::sheet::kAfterGreeting);
    // R, the last letter: columns 72..81 of banks 1 and 2.
    EXPECT_EQ(Bytes(p.LCD_Ram.begin() + 156, p.LCD_Ram.begin() + 166),
              (Bytes{0xFC, 0xFC, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0xF0, 0xF0}));
    // R is the seventh letter: 168 + 6 * 12 = 240 in bank 2, and 240 - 84 = 156 above it.
    EXPECT_EQ(Bytes(p.LCD_Ram.begin() + 240, p.LCD_Ram.begin() + 250),
              (Bytes{0xFF, 0xFF, 0x03, 0x03, 0x0F, 0x0F, 0x33, 0x33, 0xC0, 0xC0}));
    // Nothing beyond the greeting's cells.
    for (int i = 36; i < 84; ++i) EXPECT_EQ(p.LCD_Ram[i], 0) << "byte " << i;
    for (int i = testing::sheet::kAfterGreeting; i < kRamBytes; ++i) EXPECT_EQ(p.LCD_Ram[i], 0) << "byte " << i;
}

TEST(DrawText, FourteenNormalLettersFillABankExactly) {
    Picture p = filledPicture(84);
    Draw_Text(p, kNormalSize, "AAAAAAAAAAAAAA");
    // 14 * 6 = 84, so the cursor ends exactly at the next bank's start and the bytes either side,
    // 83 and 168, keep 0xFF.
    EXPECT_EQ(p.Cursor_Pos, 168);
    for (int k = 0; k < 14; ++k) EXPECT_EQ(p.LCD_Ram[84 + 6 * k], 0xFC) << "letter " << k;
    EXPECT_EQ(p.LCD_Ram[83], 0xFF);
    EXPECT_EQ(p.LCD_Ram[168], 0xFF);
}

TEST(DrawText, RunsToTheEndOfTheBufferAndNoFurther) {
    Picture p = filledPicture(0);
    Set_Text_Pos(p, 14, 6);
    EXPECT_EQ(p.Cursor_Pos, 498);
    // Only the first A fits (498 + 6 = 504); the other two draw nothing, and the cursor stays at
    // 504 instead of wrapping.
    Draw_Text(p, kNormalSize, "AAA");
    expectOnly(p.LCD_Ram, {{498, kANormal}});
    EXPECT_EQ(p.Cursor_Pos, 504);
}

struct TextPosCase {
    std::uint8_t column, row;
    std::int32_t expected;  // -1: refused, the cursor stays
};

class SetTextPos : public ::testing::TestWithParam<TextPosCase> {};

TEST_P(SetTextPos, PlacesOnTheTextGridOrRefuses) {
    const TextPosCase& c = GetParam();
    Picture p;
    // Preset to a value that no valid case produces, so a refusal that moved the cursor would
    // show.
    p.Cursor_Pos = 77;
    Set_Text_Pos(p, c.column, c.row);
    EXPECT_EQ(p.Cursor_Pos, c.expected < 0 ? 77 : c.expected);
}

// The position is (row - 1) * 84 + (column - 1) * 6 for columns 1 to 14 and rows 1 to 6: 14, 6
// gives 420 + 78 = 498. Column 15 would start at 84 and spill into the next bank.
INSTANTIATE_TEST_SUITE_P(
    Grid, SetTextPos,
    ::testing::Values(TextPosCase{1, 1, 0}, TextPosCase{2, 1, 6}, TextPosCase{14, 1, 78},
                      TextPosCase{1, 3, 168}, TextPosCase{1, 6, 420}, TextPosCase{14, 6, 498},
                      TextPosCase{0, 1, -1}, TextPosCase{1, 0, -1}, TextPosCase{15, 1, -1},
                      TextPosCase{1, 7, -1}, TextPosCase{255, 255, -1}));

}  // namespace
}  // namespace vitrolux
