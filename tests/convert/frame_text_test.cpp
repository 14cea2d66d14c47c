// Frames as text: C arrays and listings read back, and the small bitmap
// formats written without an image library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/bitmap_text.h"
#include "convert/c_array.h"
#include "files/picture_file.h"
#include "case_name.h"

namespace vitrolux {
namespace {

// Joins count values with the separator and no leading one, each taken modulo 256 so it stays a
// byte: values(3) is "0, 1, 2", and the 257th value wraps back to 0.
std::string values(int count, const char* separator = ", ") {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? separator : "") + std::to_string(i % 256);
    return text;
}

// The number of values written, the byte count the reader is asked for, and the exact error text
// expected, which is empty when the two agree.
struct CountCase {
    int count;
    std::size_t needed;
    const char* error;
};

class CArrayCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(CArrayCount, ExactlyTheFramesBytes) {
    const CountCase c = GetParam();
    // Both a short array (503) and a long one (505) must fail with both numbers in the text, so an
    // array is accepted only when it has exactly the frame's byte count.
    const ByteListRead read = readCArray("const uint8_t x[] = {" + values(c.count) + "};", c.needed);
    EXPECT_EQ(read.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Counts, CArrayCount,
                         ::testing::Values(CountCase{504, 504, ""},
                                           CountCase{503, 504, "503 values where 504 are needed"},
                                           CountCase{505, 504, "505 values where 504 are needed"},
                                           CountCase{528, 528, ""},
                                           CountCase{504, 528, "504 values where 528 are needed"}),
    ::vitrolux::testing::CaseName{});

TEST(CArray, ReadsHexDecimalCommentsAndSuffixesAfterTheFirstBrace) {
    // Four values among a block comment, a line comment whose ", 99" must not be read, an
    // upper-case 0X prefix and a u suffix; the loop adds 500 zeros for 504 in all.
    std::string body = "/* first */ 0x00, 0XfF, 17u, // a comment, 99\n 0x0a";
    for (int i = 4; i < 504; ++i) body += ", 0";
    const ByteListRead read = readCArray("// {not this one\n#include <stdint.h>\nx = {" + body + "};", 504);
    // The comment line before holds a '{' too: it is the first one, so the
    // values start there and the count is off.
    EXPECT_FALSE(read.error.empty());
    // With no earlier brace the same body reads cleanly: 0XfF is 255, 17u is 17, and the 99 in the
    // line comment is skipped, so 0x0a lands at index 3.
    const ByteListRead clean = readCArray("uint8_t x[504] = {" + body + "}", 504);
    ASSERT_EQ(clean.error, "");
    EXPECT_EQ(clean.bytes[0], 0x00);
    EXPECT_EQ(clean.bytes[1], 0xFF);
    EXPECT_EQ(clean.bytes[2], 17);
    EXPECT_EQ(clean.bytes[3], 0x0A);
}

// Each value as a C compiler reads it: a leading 0 is octal, 0b binary.
TEST(CArray, ReadsValuesAsCReadsThem) {
    // Octal by a leading 0 ("010" is 8, "0377" is 255), binary by 0b or 0B, digit separators
    // ("1'0" is 10, "0b1000'0001" is 129) and suffixes after octal ("012u" is 10).
    const std::pair<const char*, int> cases[] = {
        {"010", 8},     {"0377", 255},   {"0", 0},        {"00", 0},      {"0b1010", 10},
        {"0B11111111", 255}, {"0x0F", 15}, {"1'0", 10},   {"0b1000'0001", 129}, {"255UL", 255},
        {"012u", 10},
    };
    for (const auto& [value, expected] : cases) {
        std::string body = value;
        // The literal under test is first and 503 zeros follow, so the count is right and any
        // error or value belongs to byte 0.
        for (int i = 1; i < 504; ++i) body += ",0";
        const ByteListRead read = readCArray("{" + body + "}", 504);
        ASSERT_EQ(read.error, "") << value;
        EXPECT_EQ(read.bytes[0], expected) << value;
    }
    // "08" has a digit octal lacks, "0400" is 256, "0b2" has a digit binary lacks, and
    // "0b100000000" is 256; the first value is reported as value 1.
    for (const char* bad : {"08", "0400", "0b2", "0b100000000"}) {
        std::string body = bad;
        for (int i = 1; i < 504; ++i) body += ",0";
        EXPECT_NE(readCArray("{" + body + "}", 504).error.find("value 1 is not a byte"), std::string::npos)
            << bad;
    }
    // A listing is decimal: SAVE never writes a leading zero, a hand may.
    std::string listing = "010";
    for (int i = 1; i < 504; ++i) listing += ",0";
    // readByteList takes the same "010" as decimal 10, not octal 8.
    EXPECT_EQ(readByteList(listing, 504).bytes.at(0), 10);
}

TEST(CArray, RefusesValuesThatAreNoBytes) {
    // Too large (256, 0x100), negative, a bad hex digit, a fraction and a word: each fails on the
    // first value.
    for (const char* bad : {"256", "0x100", "-1", "0xg1", "1.5", "abc"}) {
        std::string body = bad;
        for (int i = 1; i < 504; ++i) body += ",0";
        EXPECT_NE(readCArray("{" + body + "}", 504).error.find("value 1 is not a byte"), std::string::npos)
            << bad;
    }
    // Text with no opening brace gives some error rather than an empty read.
    EXPECT_NE(readCArray("no brace here", 504).error, "");
}

TEST(CArray, WrittenTextReadsBackWithSixteenValuesALine) {
    FrameBytes bytes(504);
    // Each byte is i * 37 taken modulo 256: byte 1 is 37 (0x25) and byte 2 is 74 (0x4a), the
    // values the data line check looks for.
    for (int i = 0; i < 504; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37);
    // Name, layout, a flag and a default size; with the flag set the text carries the avr/pgmspace
    // include and PROGMEM, and the default size is written as 84 x 48.
    const std::string text = cArrayText(bytes, {"logo", Layout::Vertical, true, {}});
    EXPECT_NE(text.find("#include <stdint.h>\n"), std::string::npos);
    EXPECT_NE(text.find("#include <avr/pgmspace.h>\n"), std::string::npos);
    EXPECT_NE(text.find("const uint8_t logo[504] PROGMEM = {\n"), std::string::npos);
    EXPECT_NE(text.find("84 x 48"), std::string::npos);
    EXPECT_NE(text.find("vertical"), std::string::npos);
    EXPECT_NE(text.find("\n    0x00, 0x25, 0x4a,"), std::string::npos);
    // 504 values, sixteen a line: 31 full lines and one of eight.
    int lines = 0;
    // The first search finds the first data line anywhere; each later one must start after a line
    // end, so every line of values counts once.
    for (std::size_t at = text.find("    0x"); at != std::string::npos; at = text.find("\n    0x", at + 1))
        ++lines;
    EXPECT_EQ(lines, 32);
    // The generated text, with its includes and header comment, must read back to the same 504
    // bytes.
    const ByteListRead read = readCArray(text, 504);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.bytes, bytes);
}

// Several frames: one brace pair each, the count and each frame's size in
// the comment, all read back.
TEST(CArray, FramesAndSpriteSizesReadBack) {
    // 16 x 2 pixels in rows-msb is two bytes a row, four a frame, which matches each frame's four
    // values.
    const std::vector<FrameBytes> frames{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    CArrayOptions options;
    options.name = "frames";
    options.layout = Layout::RowsMsb;
    options.size = {16, 2};
    const std::string text = cArrayText(frames, options);
    // The header line records the frame count, the size, the bytes a frame and the layout name,
    // which recordedLayout and recordedSize parse back.
    EXPECT_EQ(text.substr(0, text.find('\n')), "/* frames: 3 frames, 16 x 2 pixels, 1 = dark, 4 bytes, layout rows-msb:");
    EXPECT_NE(text.find("const uint8_t frames[3][4] = {\n    {\n        0x01, 0x02, 0x03, 0x04\n    },\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(recordedLayout(text), Layout::RowsMsb);
    EXPECT_EQ(recordedSize(text), (FrameSize{16, 2}));
    const CArrayFrames read = readCArrayFrames(text, 4);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.frames, frames);
    // 12 values are no multiple of 5, so the error gives the total and asks for a multiple.
    EXPECT_EQ(readCArrayFrames(text, 5).error, "12 values where 5 are needed (or a multiple, one frame each)");
    // One frame: a plain array, as before.
    const std::string one = cArrayText(frames[0], options);
    EXPECT_NE(one.find("const uint8_t frames[4] = {\n    0x01, 0x02, 0x03, 0x04\n};"), std::string::npos) << one;
    EXPECT_EQ(one.substr(0, one.find('\n')), "/* frames: 16 x 2 pixels, 1 = dark, 4 bytes, layout rows-msb:");
    // With no header comment no size is recorded, and a recorded width of 99 is refused.
    EXPECT_EQ(recordedSize("const uint8_t x[] = {1};"), std::nullopt);
    EXPECT_EQ(recordedSize("/* x: 99 x 2 pixels, 1 = dark */ {1}"), std::nullopt) << "wider than the glass";
}

// Every file name gives a name that C and C++ accept and do not reserve.
TEST(CArray, NamesFromFileNames) {
    // Hyphens and runs of separators become one underscore; a leading digit, a keyword, main or
    // uint8_t gets the img_ prefix; bytes outside ASCII and outer underscores are dropped; a name
    // left empty becomes picture.
    const std::pair<const char*, const char*> cases[] = {
        {"out/my-logo.h", "my_logo"}, {"8x8.c", "img_8x8"},      {"/tmp/.h", "picture"},
        {"int.h", "img_int"},         {"const.c", "img_const"},  {"main.h", "img_main"},
        {"class.h", "img_class"},     {"3d-logo.h", "img_3d_logo"}, {"\xc3\xa9" "clair.h", "clair"},
        {"__x__.h", "x"},             {"a--b.h", "a_b"},          {"uint8_t.h", "img_uint8_t"},
        {"\xc3\xa9.h", "picture"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(cNameFromPath(path), name) << path;
        // Every derived name must also pass cNameProblem itself.
        EXPECT_EQ(cNameProblem(cNameFromPath(path)), "") << path;
    }
}

// The keywords as the standards list them (C23 6.4.1, C++20 [lex.key] and
// its alternative tokens [lex.digraph]), and GNU C's asm: none may name an
// array, and a file named after one gets the prefix.
TEST(CArray, NoKeywordOfTheStandardsNamesAnArray) {
    const char* const c23[] = {
        "alignas", "alignof", "auto", "bool", "break", "case", "char", "const", "constexpr", "continue",
        "default", "do", "double", "else", "enum", "extern", "false", "float", "for", "goto", "if",
        "inline", "int", "long", "nullptr", "register", "restrict", "return", "short", "signed", "sizeof",
        "static", "static_assert", "struct", "switch", "thread_local", "true", "typedef", "typeof",
        "typeof_unqual", "union", "unsigned", "void", "volatile", "while", "_Alignas", "_Alignof",
        "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32", "_Decimal64", "_Generic",
        "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local"};
    const char* const cpp20[] = {
        "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t",
        "char16_t", "char32_t", "class", "concept", "const", "consteval", "constexpr", "constinit",
        "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float",
        "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept",
        "nullptr", "operator", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
        "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
        "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
        "while", "and", "and_eq", "bitand", "bitor", "compl", "not", "not_eq", "or", "or_eq", "xor",
        "xor_eq"};
    // The C and C++ lists overlap, so some keywords are checked twice; that does no harm.
    std::vector<std::string> keywords(std::begin(c23), std::end(c23));
    keywords.insert(keywords.end(), std::begin(cpp20), std::end(cpp20));
    for (const std::string& keyword : keywords) {
        EXPECT_NE(cNameProblem(keyword), "") << keyword;
        // A file named after a keyword must give an accepted name that differs from the keyword.
        const std::string fromFile = cNameFromPath(keyword + ".h");
        EXPECT_EQ(cNameProblem(fromFile), "") << keyword;
        EXPECT_NE(fromFile, keyword);
    }
}

TEST(CArray, NameProblems) {
    // A leading digit, a hyphen, the empty name, keywords, main, a double underscore and a lone
    // underscore are refused; "Main" and "integer" only resemble refused names and pass.
    for (const char* bad : {"1a", "a-b", "", "int", "main", "co_await", "_Bool", "a__b", "_"})
        EXPECT_NE(cNameProblem(bad), "") << bad;
    for (const char* good : {"logo", "_a1", "Main", "integer"}) EXPECT_EQ(cNameProblem(good), "") << good;
}

// SAVE's listing, and the same values with LF line ends and other spacing.
TEST(Listing, ReadsSavesListingAndLooserSpacing) {
    PixelGrid grid{};
    // Every third cell is dark, so every byte of the listing carries set and clear bits.
    for (int i = 0; i < kCells; i += 3) grid[i] = 1;
    const std::string listing = pictureListing(grid);
    const ByteListRead saved = readByteList(listing, 504);
    ASSERT_EQ(saved.error, "");
    // SAVE's listing holds the Pcd8544 bytes: unpacking them in that layout gives back the grid.
    EXPECT_EQ(unpackFrame(saved.bytes, Layout::Pcd8544), grid);

    std::string loose;
    for (std::size_t i = 0; i < saved.bytes.size(); ++i)
        loose += std::to_string(saved.bytes[i]) + (i % 5 == 4 ? ",\n" : " ,  ");
    const ByteListRead read = readByteList(loose, 504);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.bytes, saved.bytes);
}

TEST(BitmapText, PbmXbmAndAsciiOfOnePixel) {
    PixelGrid grid{};
    grid[cellIndex(9, 1)] = 1;  // row 1, byte 1, bit 6 from the left
    const std::string pbm = pbmBytes(grid);
    // A 9-byte header, then 48 rows of 11 bytes each, since 84 pixels round up to 88 bits.
    ASSERT_EQ(pbm.size(), 9u + 48 * 11);
    EXPECT_EQ(pbm.substr(0, 9), "P4\n84 48\n");
    // Pixel (9, 1) is in row 1 at byte 9 / 8 = 1, bit 7 - 9 % 8 = 6 from the right, so 0x40 lies
    // at 9 + 11 + 1.
    EXPECT_EQ(static_cast<unsigned char>(pbm[9 + 11 + 1]), 0x40);

    const std::string xbm = xbmText(grid, "dot");
    EXPECT_NE(xbm.find("#define dot_width 84\n#define dot_height 48\n"), std::string::npos);
    EXPECT_NE(xbm.find("static unsigned char dot_bits[] = {"), std::string::npos);
    // Byte 12 (row 1, byte 1), first of the second line of twelve, holds
    // pixel 9 in bit 1.
    EXPECT_NE(xbm.find("\n   0x02, 0x00,"), std::string::npos);

    const std::string art = asciiArt(grid);
    // Each row is 84 characters plus a line end, so the pixel is at 85 * 1 + 9.
    ASSERT_EQ(art.size(), 85u * 48);
    EXPECT_EQ(art[85 + 9], '#');
    EXPECT_EQ(std::count(art.begin(), art.end(), '#'), 1);
    EXPECT_EQ(std::count(art.begin(), art.end(), '\n'), 48);
}

}  // namespace
}  // namespace vitrolux
