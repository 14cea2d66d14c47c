#include "text/text_render.h"

#include "text/font_5x7.h"

namespace vitrolux {

namespace {

constexpr int kNormalWidth = kGlyphColumns + 1;          // 6
constexpr int kDoubleWidth = 2 * kGlyphColumns + 2;      // 12
constexpr int kTextColumns = kColumns / kNormalWidth;    // 14 per bank

const std::uint8_t* glyphOf(std::uint8_t code) {
    if (code < kFirstGlyphCode || code > kLastGlyphCode) code = kCheckerboardCode;
    return &Font_5x7[(code - kFirstGlyphCode) * kGlyphColumns];
}

// The glyph column one row down: row r lands on bit r + 1, so the top row
// of the bank stays blank, and bit 7 of the glyph is lost.
std::uint8_t shiftedColumn(std::uint8_t column) {
    return static_cast<std::uint8_t>(column << 1);
}

// Four bits spread over a byte, each bit doubled: bit k to bits 2k, 2k + 1.
std::uint8_t spread(std::uint8_t nibble) {
    return static_cast<std::uint8_t>((nibble & 1) * 3 | (nibble & 2) * 6 | (nibble & 4) * 12 |
                                     (nibble & 8) * 24);
}

// Whether bytes first .. first + count - 1 all lie inside LCD_Ram; written
// so that no sum can overflow whatever the cursor holds.
bool insideRam(std::int32_t first, int count) {
    return first >= 0 && first <= kRamBytes - count;
}

void drawNormal(Picture& picture, const std::uint8_t* glyph) {
    std::int32_t& pos = picture.Cursor_Pos;
    if (!insideRam(pos, kNormalWidth)) return;
    for (int i = 0; i < kGlyphColumns; ++i) picture.LCD_Ram[pos++] = shiftedColumn(glyph[i]);
    picture.LCD_Ram[pos++] = 0;  // spacing column
}

void drawDouble(Picture& picture, const std::uint8_t* glyph) {
    std::int32_t& pos = picture.Cursor_Pos;
    // The upper half goes one bank up, so the top bank cannot take one.
    if (pos < kColumns || !insideRam(pos, kDoubleWidth)) return;
    const std::int32_t upper = pos - kColumns;
    for (int i = 0; i < kGlyphColumns; ++i) {
        const std::uint8_t s = shiftedColumn(glyph[i]);
        const std::uint8_t top = spread(s & 0x0F);
        const std::uint8_t bottom = spread(static_cast<std::uint8_t>(s >> 4));
        picture.LCD_Ram[upper + 2 * i] = top;
        picture.LCD_Ram[upper + 2 * i + 1] = top;
        picture.LCD_Ram[pos + 2 * i] = bottom;
        picture.LCD_Ram[pos + 2 * i + 1] = bottom;
    }
    // Of the two spacing columns only the last one, and only in the lower
    // bank, is cleared; the others keep what they held.
    pos += kDoubleWidth - 1;
    picture.LCD_Ram[pos++] = 0;
}

}  // namespace

void Draw_Char(Picture& picture, std::uint8_t size, std::uint8_t code) {
    if (size == kNormalSize)
        drawNormal(picture, glyphOf(code));
    else if (size == kDoubleSize)
        drawDouble(picture, glyphOf(code));
}

void Draw_Text(Picture& picture, std::uint8_t size, std::string_view text) {
    for (char c : text) Draw_Char(picture, size, static_cast<std::uint8_t>(c));
}

void Set_Text_Pos(Picture& picture, std::uint8_t column, std::uint8_t row) {
    if (column < 1 || column > kTextColumns || row < 1 || row > kBanks) return;
    picture.Cursor_Pos = (column - 1) * kNormalWidth + (row - 1) * kColumns;
}

}  // namespace vitrolux
