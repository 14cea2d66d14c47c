/*
 * Drives the letter and cursor keys through the window's text entry after the module has been
 * powered on, and checks what each key does to the picture, the grid on screen and the serial
 * link. TextEntryTest opens port 1, clicks the power button and clears the recorded writes, so
 * each test starts with the cursor behind the greeting and sees only the writes its own keys
 * cause. type() notes the data lines' level before every key, which received() needs to decode
 * what went out since then. Cursor keys must move the lime cell and send nothing, letters must
 * draw, send a whole frame and rebuild the grid, and other keys must change nothing.
 */
#include <QImage>
#include <algorithm>
#include <vector>

#include "link_timeline.h"
#include "controls/colors.h"
#include "controls/led_button.h"
#include "controls/memo.h"
#include "form_fixture.h"
#include "ui_input.h"
#include "view/grid_painter.h"
#include "view/paint_box.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The module powered on through the window (cursor behind the
// greeting), with port 1 recording from here on.
class TextEntryTest : public FormTest {
protected:
    // device is bound to port 1's recorder before the port opens, so the power-on's writes are
    // recorded too; they are then cleared so that they do not count against any test.
    TextEntryTest() : device(recordOn(1)) {
        Open_Port(bench, 1);
        clickCentre(form->LCD_on_off);
        device.writes.clear();
    }

    // The data lines' level just before the key is the starting state that decodeSerial needs to
    // read the key's writes back as bytes.
    void type(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        linesBefore = bench.lines.Data_Image;
        typeKey(form->Memo1, key, text, mods);
    }
    // What the module received since the last key.
    std::vector<SerialByte> received() const {
        return decodeSerial(device.dataWrites(), linesBefore).bytes;
    }
    // Reads the colour at the centre of a cell on the painted canvas rather than from Pixel_Grid,
    // so it checks what is actually shown.
    QColor cellColour(int x, int y) const {
        return form->PaintBox1->canvas().pixelColor(cellRect(x, y).center());
    }
    // The grid cell that a cursor position designates.
    QColor cursorCellColour(int pos) const { return cellColour(pos % kColumns, pos / kColumns * 8); }
    // Counts every lime pixel on the canvas, so both a second lit cursor cell and a missing one
    // show up as a wrong total.
    int limePixels() const {
        const QImage& img = form->PaintBox1->canvas();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == colors::clLime;
        return n;
    }

    RecordingDevice& device;
    // Level of the data lines recorded by the last type(), read by received().
    std::uint8_t linesBefore = 0;
};

TEST_F(TextEntryTest, PowerOnLeavesTheCursorBehindTheGreetingAndTheMemoEnabled) {
    EXPECT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting);
    EXPECT_TRUE(form->Memo1->isEnabled());
}

struct EntryMoveCase {
    const char* name;
    int key;
    const char* text;  // what the key types; empty for the arrows
    Qt::KeyboardModifiers modifiers;
    // Cursor positions before and after the key; 504 is one past the last byte and has no cell.
    std::int32_t from, to;
};

class CursorKeys : public TextEntryTest, public ::testing::WithParamInterface<EntryMoveCase> {};

// The old cell turns silver even over a dark pixel, the new one lime, and
// nothing reaches the module or LCD_Ram.
TEST_P(CursorKeys, MoveTheLimeCellOnly) {
    const EntryMoveCase& c = GetParam();
    Picture& p = bench.picture;
    p.Cursor_Pos = c.from;
    // A dark pixel under the old cursor cell proves that leaving the cell repaints it silver
    // instead of keeping its drawn colour; position 504 has no cell, so nothing is marked there.
    if (c.from < kRamBytes) p.Pixel_Grid[cellIndex(c.from % kColumns, c.from / kColumns * 8)] = 1;
    form->Paint_Cells();
    // Snapshot of LCD_Ram, so the test can prove that cursor movement never touches the module's
    // memory.
    const LcdRam ram = p.LCD_Ram;

    type(c.key, c.text, c.modifiers);

    EXPECT_EQ(p.Cursor_Pos, c.to);
    EXPECT_EQ(cursorCellColour(c.to), colors::clLime);
    if (c.from < kRamBytes) {
        EXPECT_EQ(cursorCellColour(c.from), colors::clSilver);
    }
    // 49 lime pixels is the one lit cursor cell that the test allows, so the old cell cannot have
    // stayed lime.
    EXPECT_EQ(limePixels(), 7 * 7);
    EXPECT_EQ(p.LCD_Ram, ram);
    EXPECT_TRUE(device.writes.empty());
    // The memo receives the key as usual.
    EXPECT_TRUE(form->Memo1->toPlainText().endsWith(QString::fromLatin1(c.text)));
}

constexpr auto kNoModifier = Qt::NoModifier;
// Left wraps from 0 to 503 and right from 503 to 0; right from 83 goes on to 84, the first byte of
// the next bank; Ctrl+Down from 419 lands one kColumns further on, at 503; from 504 each arrow
// picks a real cell.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorKeys,
    ::testing::Values(
        EntryMoveCase{"LeftAt0", Qt::Key_Left, "", kNoModifier, 0, 503},
        EntryMoveCase{"RightAt503", Qt::Key_Right, "", kNoModifier, 503, 0},
        EntryMoveCase{"UpAt40", Qt::Key_Up, "", kNoModifier, 40, 0},
        EntryMoveCase{"DownAt450", Qt::Key_Down, "", kNoModifier, 450, 30},
        EntryMoveCase{"RightAcrossBank", Qt::Key_Right, "", kNoModifier, 83, 84},
        EntryMoveCase{"ShiftLeft", Qt::Key_Left, "", Qt::ShiftModifier, 100, 99},
        EntryMoveCase{"CtrlDownAt419", Qt::Key_Down, "", Qt::ControlModifier, 419, 503},
        EntryMoveCase{"PercentIsLeft", Qt::Key_Percent, "%", Qt::ShiftModifier, 0, 503},
        EntryMoveCase{"AmpersandIsUp", Qt::Key_Ampersand, "&", kNoModifier, 40, 0},
        EntryMoveCase{"ApostropheIsRight", Qt::Key_Apostrophe, "'", kNoModifier, 503, 0},
        EntryMoveCase{"ParenIsDown", Qt::Key_ParenLeft, "(", kNoModifier, 450, 30},
        EntryMoveCase{"LeftAt504", Qt::Key_Left, "", kNoModifier, 504, 503},
        EntryMoveCase{"UpAt504", Qt::Key_Up, "", kNoModifier, 504, 420},
        EntryMoveCase{"DownAt504", Qt::Key_Down, "", kNoModifier, 504, 0},
        EntryMoveCase{"RightAt504", Qt::Key_Right, "", kNoModifier, 504, 0}),
    [](const auto& row) { return std::string(row.param.name); });

struct LetterCase {
    const char* name;
    int key;
    const char* text;
    // One byte per letter column, read below as c.bytes[x] for x below kLetterColumns, so each row
    // needs at least that many bytes.
    Bytes bytes;
};

class TypedLetters : public TextEntryTest, public ::testing::WithParamInterface<LetterCase> {};

// Drawn behind the greeting, the whole frame sent, the grid rebuilt and the cursor cell
// moved on to column 6 of bank 3.
TEST_P(TypedLetters, DrawSendAndShow) {
    const LetterCase& c = GetParam();
    Picture& p = bench.picture;
    // The expected memory is the greeting as it stands, with the letter's column bytes laid over
    // it starting at kAfterGreeting.
    LcdRam expected = p.LCD_Ram;
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + sheet::kAfterGreeting);

    type(c.key, c.text);

    EXPECT_EQ(p.LCD_Ram, expected);
    // One letter moves the cursor on by exactly kLetterColumns positions.
    EXPECT_EQ(p.Cursor_Pos, sheet::kAfterGreeting + sheet::kLetterColumns);
    EXPECT_EQ(received(), frameBytes(expected));
    for (int x = 0; x < sheet::kLetterColumns; ++x)
        for (int k = 0; k < sheet::kRowsPerBank; ++k) {
            // Bit k of a column byte is row 24 + k, bank 3's rows, so bit 0 is the top row of the
            // bank.
            const int dark = (c.bytes[x] >> k) & 1;
            EXPECT_EQ(p.Pixel_Grid[cellIndex(x, 24 + k)], dark) << "cell " << x << "," << 24 + k;
            EXPECT_EQ(cellColour(x, 24 + k), dark ? colors::clBlack : colors::clSilver)
                << "cell " << x << "," << 24 + k;
        }
    EXPECT_EQ(cellColour(6, 24), colors::clLime);
    EXPECT_EQ(limePixels(), 7 * 7);
}

INSTANTIATE_TEST_SUITE_P(
    Codes65To122, TypedLetters,
    ::testing::Values(
        // Rows 25..31 of columns 0..4, row 24 blank.
        LetterCase{"A", Qt::Key_A, "A", {0xFC, 0x22, 0x22, 0x22, 0xFC, 0x00}},
        LetterCase{"z", Qt::Key_Z, "z", {0x88, 0xC8, 0xA8, 0x98, 0x88, 0x00}},
        LetterCase{"Backslash", Qt::Key_Backslash, "\\", {0xAA, 0x54, 0xAA, 0x54, 0xAA, 0x00}},
        LetterCase{"Grave", Qt::Key_QuoteLeft, "`", {0x00, 0x02, 0x04, 0x08, 0x00, 0x00}}),
    [](const auto& row) { return std::string(row.param.name); });

struct IgnoredCase {
    const char* name;
    int key;
    const char* text;
};

class IgnoredKeys : public TextEntryTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredKeys, ChangeNothingAndSendNothing) {
    const IgnoredCase& c = GetParam();
    // The whole picture is copied first so that memory, grid and cursor can each be compared after
    // the key.
    const Picture before = bench.picture;
    type(c.key, c.text);
    EXPECT_EQ(bench.picture.LCD_Ram, before.LCD_Ram);
    EXPECT_EQ(bench.picture.Pixel_Grid, before.Pixel_Grid);
    EXPECT_EQ(bench.picture.Cursor_Pos, before.Cursor_Pos);
    EXPECT_TRUE(device.writes.empty());
}

// '@' (64) and '{' (123) lie just outside the 65..122 range that the letter suite is named for.
INSTANTIATE_TEST_SUITE_P(
    Keys, IgnoredKeys,
    ::testing::Values(IgnoredCase{"Digit", Qt::Key_1, "1"},
                      IgnoredCase{"Space", Qt::Key_Space, " "},
                      IgnoredCase{"Backspace", Qt::Key_Backspace, "\b"},
                      IgnoredCase{"Enter", Qt::Key_Return, "\r"},
                      IgnoredCase{"AtSign_64", Qt::Key_At, "@"},
                      IgnoredCase{"OpenBrace_123", Qt::Key_BraceLeft, "{"},
                      IgnoredCase{"Home", Qt::Key_Home, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TextEntryTest, TheMemoEditsAsUsual) {
    for (auto [key, text] : {std::pair{Qt::Key_A, "A"}, {Qt::Key_1, "1"},
                             {Qt::Key_Ampersand, "&"}, {Qt::Key_X, "x"}})
        type(key, text);
    EXPECT_EQ(form->Memo1->toPlainText(), "A1&x");
    type(Qt::Key_Backspace, "\b");
    EXPECT_EQ(form->Memo1->toPlainText(), "A1&");
    // Traced: A moves the cursor on by kLetterColumns, 1 is ignored, & acts as up and takes away
    // kColumns, x adds kLetterColumns again, and Backspace leaves it alone.
    EXPECT_EQ(bench.picture.Cursor_Pos, sheet::kAfterGreeting + sheet::kLetterColumns - sheet::kColumns + sheet::kLetterColumns);
}

TEST_F(TextEntryTest, ALetterDropsUnsentMouseDrawing) {
    // A dark cell drawn only in Pixel_Grid, never packed into LCD_Ram, is what the letter's grid
    // rebuild throws away.
    bench.picture.Pixel_Grid[cellIndex(40, 45)] = 1;
    form->Paint_Cells();
    ASSERT_EQ(cellColour(40, 45), colors::clBlack);
    type(Qt::Key_B, "b");
    // The grid is rebuilt from LCD_Ram after the letter, so the unsent cell comes back light.
    EXPECT_EQ(bench.picture.Pixel_Grid[cellIndex(40, 45)], 0);
    EXPECT_EQ(cellColour(40, 45), colors::clSilver);
}

// A letter in the last cell leaves the cursor at 504, which has no cell;
// letters that no longer fit are skipped, though the frame still goes out.
TEST_F(TextEntryTest, AtTheEndOfTheBuffer) {
    Picture& p = bench.picture;
    // 498 plus the letter's six bytes ends exactly at 504, the end of the buffer.
    p.Cursor_Pos = 498;
    type(Qt::Key_A, "A");
    EXPECT_EQ(Bytes(p.LCD_Ram.begin() + 498, p.LCD_Ram.end()),
              (Bytes{0xFC, 0x22, 0x22, 0x22, 0xFC, 0x00}));
    EXPECT_EQ(p.Cursor_Pos, 504);
    // At 504 no cell is lit, so the canvas has no lime pixel at all.
    EXPECT_EQ(limePixels(), 0);

    // At 504 no room is left, and at 499 the six bytes would end at 505; in both cases memory and
    // cursor stay put, but the unchanged frame is still sent.
    for (std::int32_t pos : {504, 499}) {
        p.Cursor_Pos = pos;
        const LcdRam ram = p.LCD_Ram;
        device.writes.clear();
        type(Qt::Key_B, "B");
        EXPECT_EQ(p.LCD_Ram, ram) << "at " << pos;
        EXPECT_EQ(p.Cursor_Pos, pos);
        EXPECT_EQ(received(), frameBytes(ram)) << "at " << pos;
    }
}

}  // namespace
}  // namespace vitrolux::testing
