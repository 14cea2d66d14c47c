// Reference pictures through the library's C interface and its GoogleTest
// helper: the picture as text, comparison with references in every form,
// the diff picture read back by its pixels, the update mode and bad files.
// References and expectations are made here from the data sheet's RAM
// layout (bank b, column x, bit k is pixel (x, 8b + k)) and written with
// libpng directly, not through the library.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"
#include "vitrolux/sim.h"
#include "vitrolux/sim_gtest.h"

namespace {

using vitrolux::testing::testPath;

// Picture size in pixels; a text line is kW characters plus '\n', which is why offsets below step
// by kW + 1 = 85.
constexpr int kW = 84, kH = 48;

// A fixed byte for each bank and column, kept to its low 8 bits: bank 1, column 2 gives 2 * 37 +
// 11 = 85, and bank 5, column 83 gives 3126, cut to 54.
std::uint8_t ramByte(int bank, int column) { return static_cast<std::uint8_t>(column * 37 + bank * 11); }

// Reads bit y % 8 of the byte in bank y / 8 and column x; pixel (2, 9) reads bit 1 of 85 (binary
// 1010101), which is 0, so it is clear.
bool darkAt(int x, int y) { return ((ramByte(y / 8, x) >> (y % 8)) & 1) != 0; }

// kH lines of kW characters, '#' for dark and '.' for clear, each ending in '\n': the text the
// simulator is expected to give for the pattern.
std::string expectedText() {
    std::string out;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) out += darkAt(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Supply, reset, the usual initialisation in normal mode and the address
// at bank 0, column 0; returns when the next transfer may start.
std::uint64_t switchOn(vx_sim* sim) {
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE);
    // RES stays low from supply-on at 0 until 1000 ns, which is the reset pulse.
    vx_sim_lines(sim, 1000, VX_VDD | VX_SCE | VX_RES);
    static const std::uint8_t init[] = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C, 0x80, 0x40};
    // The init bytes go as commands (D/C 0) with SCLK at 4 MHz from 2000 ns; the returned time is
    // where the transfer ended.
    return vx_sim_bytes(sim, 2000, 0, init, sizeof init, 4000000);
}

// The whole RAM, bank after bank, of the pattern ramByte() gives.
std::vector<std::uint8_t> patternRam() {
    // Bank 0, columns 0 to 83 first, then bank 1 and so on, 6 * 84 = 504 bytes: the order in which
    // data sent from address bank 0, column 0 fills the RAM.
    std::vector<std::uint8_t> ram;
    for (int bank = 0; bank < 6; ++bank)
        for (int column = 0; column < kW; ++column) ram.push_back(ramByte(bank, column));
    return ram;
}

// The module switched on, then the pattern in the whole RAM.
struct Drawn {
    // Made in the member initialiser, so it exists before the constructor body drives it, and
    // freed by the destructor.
    vx_sim* sim = vx_sim_new();
    Drawn() {
        const std::vector<std::uint8_t> ram = patternRam();
        // The pattern goes as data (D/C 1) straight after switchOn's commands.
        const std::uint64_t t = vx_sim_bytes(sim, switchOn(sim), 1, ram.data(), ram.size(), 4000000);
        // The levels stay as they are; only the time moves 5 ms past the last byte.
        vx_sim_lines(sim, t + 5000000, VX_VDD | VX_SCE | VX_RES);  // a pause: the frame is shown
    }
    ~Drawn() { vx_sim_free(sim); }
};

std::string withCrLf(const std::string& text) {
    std::string out;
    // Every '\n' becomes "\r\n", for references with CR LF line ends.
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Binary, so no line ends are translated; the temporary stream is flushed and closed at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    // Binary and whole; a missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st {};
    // stat succeeds for files and folders alike, so a folder counts as existing.
    return ::stat(path.c_str(), &st) == 0;
}

// An 8-bit grey PNG with libpng's simplified interface.
void writeGreyPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& grey) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    // A row stride of 0 lets libpng take it from the width. An ASSERT in a void helper returns
    // from the helper only, so the calling test goes on after a failed write.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr), 0);
}

struct Rgb {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    // Packs pixel (x, y) as 0xRRGGBB from three bytes per pixel, row after row; pure red is
    // 0xFF0000.
    std::uint32_t at(int x, int y) const {
        const auto i = static_cast<std::size_t>(3 * (y * width + x));
        return std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    }
};

Rgb readRgbPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgb out;
    // On any failure, width and height stay 0, so the callers' size assertions fail before at()
    // reads anything.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return out;
    // Asks libpng to convert whatever the file holds to 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    out.bytes.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr) == 0) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

std::string pbmHeader(int width, int height) {
    // A comment line is put in so the reader must skip it; width and height are parameters so that
    // a wrong size can be written.
    return "P4\n# a comment\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
}

std::string p4Pixels() {
    std::string rows;
    for (int y = 0; y < kH; ++y)
        for (int byte = 0; byte < 11; ++byte) {
            unsigned bits = 0;
            for (int b = 0; b < 8; ++b)
                if (byte * 8 + b < kW && darkAt(byte * 8 + b, y)) bits |= 0x80u >> b;
            rows += static_cast<char>(bits);
        }
    return rows;
}

std::string p1Text() {
    std::string out = "P1\n84 48\n";
    for (int y = 0; y < kH; ++y) {
        // Plain PBM, one "0 " or "1 " per pixel.
        for (int x = 0; x < kW; ++x) out += darkAt(x, y) ? "1 " : "0 ";
        out += '\n';
    }
    return out;
}

std::vector<std::uint8_t> greyPixels(int height) {
    std::vector<std::uint8_t> grey;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < kW; ++x) grey.push_back(darkAt(x, y % kH) ? 100 : 160);  // either side of middle grey
    return grey;
}

TEST(SimGolden, TextIsThePictureRowByRowInWholeLines) {
    Drawn d;
    // 48 * 85 + 1 = 4081 bytes: every line plus the terminating NUL.
    std::vector<char> text(kH * (kW + 1) + 1);
    // The return is the number of lines in the picture, 48, whether or not they fit.
    EXPECT_EQ(vx_sim_text(d.sim, text.data(), text.size()), 48u);
    EXPECT_EQ(std::string(text.data()), expectedText());
    // Two lines and their NUL fit in 171 bytes; a line without room for the NUL does not.
    EXPECT_EQ(vx_sim_text(d.sim, text.data(), 2 * 85 + 1), 48u);
    EXPECT_EQ(std::string(text.data()), expectedText().substr(0, 170));
    EXPECT_EQ(vx_sim_text(d.sim, text.data(), 85), 48u);
    EXPECT_EQ(std::string(text.data()), "");
    // A null buffer of size 0 only asks for the line count.
    EXPECT_EQ(vx_sim_text(d.sim, nullptr, 0), 48u);
}

TEST(SimGolden, MatchesAReferenceInEveryForm) {
    Drawn d;
    const std::string crlf = withCrLf(expectedText());
    // The same text without its last '\n'.
    const std::string noFinalNewline = expectedText().substr(0, expectedText().size() - 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"ref.txt", expectedText()}, {"crlf.txt", crlf},     {"cut.txt", noFinalNewline},
                 {"plain.pbm", p1Text()},      {"raw.pbm", pbmHeader(84, 48) + p4Pixels()}};
    for (const auto& c : cases) {
        writeFile(testPath(c.name), c.bytes);
        const std::string diff = testPath(std::string(c.name) + ".diff.png");
        // 0 differing pixels for every form, line ends and a missing last newline included.
        EXPECT_EQ(vx_sim_compare(d.sim, testPath(c.name).c_str(), diff.c_str(), 0), 0) << c.name << vx_sim_error(d.sim);
        EXPECT_FALSE(exists(diff)) << c.name << ": a match writes no diff";
    }
    writeGreyPng(testPath("grey.png"), kW, kH, greyPixels(kH));
    // No diff path is given here; greyPixels' 100 and 160 must read as dark and clear.
    EXPECT_EQ(vx_sim_compare(d.sim, testPath("grey.png").c_str(), nullptr, 0), 0) << vx_sim_error(d.sim);
}

struct Flip {
    int x, y;
};
// Four pixels, two corners among them, whose reference value is inverted.
constexpr Flip kFlips[] = {{0, 0}, {83, 47}, {10, 20}, {41, 3}};

std::string flippedText() {
    std::string text = expectedText();
    for (const Flip& f : kFlips) {
        // Line y starts at y * 85, so (10, 20) is character 1710.
        char& c = text[static_cast<std::size_t>(f.y * (kW + 1) + f.x)];
        c = c == '#' ? '.' : '#';
    }
    return text;
}

bool flipped(int x, int y) {
    for (const Flip& f : kFlips)
        if (f.x == x && f.y == y) return true;
    return false;
}

TEST(SimGolden, CountsDifferingPixelsAndDrawsThem) {
    Drawn d;
    const std::string ref = testPath("flipped.txt"), diff = testPath("flipped.diff.png");
    writeFile(ref, flippedText());
    // The return is the number of differing pixels, one per entry of kFlips.
    ASSERT_EQ(vx_sim_compare(d.sim, ref.c_str(), diff.c_str(), 0), 4) << vx_sim_error(d.sim);

    const Rgb picture = readRgbPng(diff);
    // The diff picture is 4 times the size, each pixel a 4 x 4 block.
    ASSERT_EQ(picture.width, kW * 4);
    ASSERT_EQ(picture.height, kH * 4);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Matching pixels are black where dark and white where clear; differing ones are red
            // where the simulator shows dark and blue where it shows clear, since darkAt is the
            // simulator's picture here.
            const std::uint32_t want = !flipped(x, y) ? (darkAt(x, y) ? 0x000000u : 0xFFFFFFu)
                                                      : (darkAt(x, y) ? 0xFF0000u : 0x0000FFu);
            // Corner 0 checks the block's top-left pixel and corner 1 its bottom-right at offset
            // 3, so a block drawn too small or shifted shows.
            for (int corner = 0; corner < 2; ++corner)
                wrong += picture.at(4 * x + 3 * corner, 4 * y + 3 * corner) != want ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);

    std::vector<char> text(kH * (kW + 1) + 1);
    ASSERT_EQ(vx_sim_diff_text(d.sim, ref.c_str(), text.data(), text.size()), 48u);
    std::string want = expectedText();
    for (const Flip& f : kFlips) {
        char& c = want[static_cast<std::size_t>(f.y * (kW + 1) + f.x)];
        // In the diff text, a differing pixel is '+' where the simulator shows dark and '-' where
        // it shows clear.
        c = c == '#' ? '+' : '-';
    }
    EXPECT_EQ(std::string(text.data()), want);
}

TEST(SimGolden, UpdateModeRewritesOnlyWhatDiffers) {
    Drawn d;
    const std::string txt = testPath("update.txt");
    writeFile(txt, flippedText());
    // With VX_GOLDEN_UPDATE a differing reference is rewritten and the call reports 0.
    EXPECT_EQ(vx_sim_compare(d.sim, txt.c_str(), nullptr, VX_GOLDEN_UPDATE), 0) << vx_sim_error(d.sim);
    // The rewrite keeps the text form of a .txt file and uses '\n' line ends.
    EXPECT_EQ(readFile(txt), expectedText());
    // A reference that matches stays as it was written, line ends and all.
    const std::string crlf = withCrLf(expectedText());
    writeFile(txt, crlf);
    EXPECT_EQ(vx_sim_compare(d.sim, txt.c_str(), nullptr, VX_GOLDEN_UPDATE), 0);
    EXPECT_EQ(readFile(txt), crlf);

    // The environment's switch, for references that do not exist yet.
    const std::string pbm = testPath("new.pbm"), png = testPath("new.png");
    ::setenv("VITROLUX_UPDATE_GOLDEN", "1", 1);
    // While the variable is "1", a missing reference is written in the form its extension names.
    EXPECT_EQ(vx_sim_compare(d.sim, pbm.c_str(), nullptr, 0), 0) << vx_sim_error(d.sim);
    EXPECT_EQ(vx_sim_compare(d.sim, png.c_str(), nullptr, 0), 0) << vx_sim_error(d.sim);
    ::setenv("VITROLUX_UPDATE_GOLDEN", "0", 1);  // "0" is off
    writeFile(testPath("off.txt"), flippedText());
    // With the switch off, the flipped reference is compared: 4 differing pixels.
    EXPECT_EQ(vx_sim_compare(d.sim, testPath("off.txt").c_str(), nullptr, 0), 4);
    ::unsetenv("VITROLUX_UPDATE_GOLDEN");

    // The written PBM is P4 with no comment line.
    EXPECT_EQ(readFile(pbm), "P4\n84 48\n" + p4Pixels());
    const Rgb written = readRgbPng(png);
    ASSERT_EQ(written.width, kW);
    ASSERT_EQ(written.height, kH);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) wrong += written.at(x, y) != (darkAt(x, y) ? 0x000000u : 0xFFFFFFu) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    // The PNG just written compares equal to the picture it came from.
    EXPECT_EQ(vx_sim_compare(d.sim, png.c_str(), nullptr, 0), 0);
}

TEST(SimGolden, BadReferencesAreOneClearError) {
    Drawn d;
    std::string lines47;
    // Only the first 47 lines, 85 characters each.
    for (int y = 0; y < 47; ++y) lines47 += expectedText().substr(static_cast<std::size_t>(y * 85), 85);
    std::string shortLine = expectedText();
    shortLine.erase(4 * 85 + 10, 1);  // line 5 has 83 characters
    std::string badChar = expectedText();
    badChar[85 + 2] = 'x';
    const struct {
        const char* name;
        std::string bytes;  // none written where empty and not "empty"
        const char* words;
    } cases[] = {
        {"missing.txt", "", "No such file or directory"},
        {"empty.txt", "", "empty: no reference picture"},
        {"lines47.txt", lines47, "text of 47 lines, not 48"},
        {"short.txt", shortLine, "line 5: 83 characters, not 84"},
        {"char.txt", badChar, "line 2: column 3 is neither '#' (dark) nor '.' (clear)"},
        {"wide.pbm", pbmHeader(85, 48) + p4Pixels(), "PBM of 85 x 48 pixels, not 84 x 48"},
        {"cut.pbm", pbmHeader(84, 48) + p4Pixels().substr(0, 100), "PBM cut short: 528 bytes of pixels expected"},
        {"noise.bin", "GIF89a", "neither PNG, PBM (P1, P4) nor the text form ('#' dark, '.' clear)"},
    };
    // Written here, since the loop writes no file for empty bytes.
    writeFile(testPath("empty.txt"), "");
    for (const auto& c : cases) {
        if (!c.bytes.empty()) writeFile(testPath(c.name), c.bytes);
        const std::string diff = testPath(std::string(c.name) + ".diff.png");
        // Each bad reference gives -1, an error made of the path, ": " and the words, and no diff
        // picture.
        EXPECT_EQ(vx_sim_compare(d.sim, testPath(c.name).c_str(), diff.c_str(), 0), -1) << c.name;
        EXPECT_EQ(std::string(vx_sim_error(d.sim)), testPath(c.name) + ": " + c.words) << c.name;
        EXPECT_FALSE(exists(diff)) << c.name;
    }
    writeGreyPng(testPath("small.png"), kW, kH - 1, greyPixels(kH - 1));
    EXPECT_EQ(vx_sim_compare(d.sim, testPath("small.png").c_str(), nullptr, 0), -1);
    EXPECT_EQ(std::string(vx_sim_error(d.sim)), testPath("small.png") + ": PNG of 84 x 47 pixels, not 84 x 48");
    // testPath("") names the test folder itself.
    EXPECT_EQ(vx_sim_compare(d.sim, testPath("").c_str(), nullptr, 0), -1);
    EXPECT_EQ(std::string(vx_sim_error(d.sim)), testPath("") + ": Is a directory");
    EXPECT_EQ(vx_sim_compare(d.sim, nullptr, nullptr, 0), -1);
    EXPECT_EQ(std::string(vx_sim_error(d.sim)), "vx_sim_compare: no reference path");
    // A null simulator also gives -1.
    EXPECT_EQ(vx_sim_compare(nullptr, testPath("ref.txt").c_str(), nullptr, 0), -1);
}

TEST(SimGolden, GoogleTestHelperPrintsThePictureAndItsDifferences) {
    Drawn d;
    const std::string ref = testPath("helper.txt");
    writeFile(ref, expectedText());
    // A matching reference passes without a message.
    EXPECT_SIM_MATCHES_GOLDEN(d.sim, ref);

    writeFile(ref, flippedText());
    ::setenv("VITROLUX_GOLDEN_DIFF_DIR", testPath("").c_str(), 1);
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The fake reporter catches both failures, so this test itself does not fail on them.
        EXPECT_SIM_MATCHES_GOLDEN(d.sim, ref);
        EXPECT_SIM_MATCHES_GOLDEN(d.sim, testPath("absent.txt"));
    }
    ::unsetenv("VITROLUX_GOLDEN_DIFF_DIR");
    ASSERT_EQ(failures.size(), 2);
    const std::string said = failures.GetTestPartResult(0).message();
    // The diff picture goes into the folder named by VITROLUX_GOLDEN_DIFF_DIR, under the
    // reference's name plus .diff.png.
    EXPECT_NE(said.find("differs from " + ref + " in 4 pixels (diff picture: " + testPath("helper.txt.diff.png") + ")"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(expectedText()), std::string::npos) << said;
    const std::string firstLine = expectedText().substr(0, 85);
    // ramByte(0, 0) is 0, so pixel (0, 0) is clear and its flip is marked '-' before the rest of
    // the first line.
    EXPECT_NE(said.find("-" + firstLine.substr(1)), std::string::npos) << "pixel (0, 0) marked: " << said;
    EXPECT_TRUE(exists(testPath("helper.txt.diff.png")));
    // The second failure names the missing reference.
    EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("absent.txt: No such file"), std::string::npos);
}

// Three frames, each shown once the traffic pauses: the RAM cleared, the
// pattern of Drawn, the RAM all dark (shown when the frames are queried).
struct ThreeFrames {
    vx_sim* sim = vx_sim_new();
    ThreeFrames() {
        // 504 bytes each: the whole RAM.
        const std::vector<std::uint8_t> clear(504, 0x00), pattern = patternRam(), dark(504, 0xFF);
        // No pause between the initialisation and the clearing.
        std::uint64_t t = vx_sim_bytes(sim, switchOn(sim), 1, clear.data(), clear.size(), 4000000);
        // Each later frame starts 5 ms after the last byte of the one before, the pause that ends
        // a frame.
        for (const std::vector<std::uint8_t>& ram : {pattern, dark})
            t = vx_sim_bytes(sim, t + 5000000, 1, ram.data(), ram.size(), 4000000);
    }
    ~ThreeFrames() { vx_sim_free(sim); }
};

std::string uniformText(char c) {
    std::string out;
    // kH lines of the same character.
    for (int y = 0; y < kH; ++y) out += std::string(kW, c) + "\n";
    return out;
}

// The references as the test knows them, in all three forms.
void writeThreeReferences(const std::string& folder) {
    ::mkdir(folder.c_str(), 0777);
    // Frame files are numbered from 1 with five digits; frame 3's reference is an all-black PNG,
    // which reads as all dark.
    writeFile(folder + "/frame-00001.txt", uniformText('.'));
    writeFile(folder + "/frame-00002.txt", expectedText());
    writeGreyPng(folder + "/frame-00003.png", kW, kH, std::vector<std::uint8_t>(kW * kH, 0));
}

std::string framesText(vx_sim* sim, const std::string& folder) {
    std::vector<char> text(64 * 1024);
    // The count returned is not used; the text ends at the first NUL.
    vx_sim_frames_diff_text(sim, folder.c_str(), text.data(), text.size());
    return text.data();
}

TEST(SimGoldenFrames, EveryFrameAgainstItsOwnReference) {
    ThreeFrames f;
    const std::string refs = testPath("frames"), diffs = testPath("frames.diff");
    writeThreeReferences(refs);
    // All three frames match: 0, and no diff folder is made.
    EXPECT_EQ(vx_sim_compare_frames(f.sim, refs.c_str(), diffs.c_str(), 0), 0) << vx_sim_error(f.sim);
    EXPECT_EQ(vx_sim_frames_diff_text(f.sim, refs.c_str(), nullptr, 0), 0u);
    EXPECT_FALSE(exists(diffs));

    // Frame 2 four pixels off, a reference past the last frame, frame 3's
    // reference gone.
    writeFile(refs + "/frame-00002.txt", flippedText());
    writeFile(refs + "/frame-00004.txt", uniformText('.'));
    // 2: frame 2 differs and the reference for frame 4 has no frame.
    EXPECT_EQ(vx_sim_compare_frames(f.sim, refs.c_str(), diffs.c_str(), 0), 2) << vx_sim_error(f.sim);
    std::remove((refs + "/frame-00003.png").c_str());
    // 3 once frame 3's reference is gone as well; the return counts frames, not pixels.
    EXPECT_EQ(vx_sim_compare_frames(f.sim, refs.c_str(), diffs.c_str(), 0), 3) << vx_sim_error(f.sim);
    // A matching frame gets no diff picture.
    EXPECT_FALSE(exists(diffs + "/frame-00001.diff.png"));
    const Rgb diff = readRgbPng(diffs + "/frame-00002.diff.png");
    ASSERT_EQ(diff.width, kW * 4);
    for (const Flip& flip : kFlips)
        EXPECT_EQ(diff.at(4 * flip.x + 1, 4 * flip.y + 1), darkAt(flip.x, flip.y) ? 0xFF0000u : 0x0000FFu);

    const std::string said = framesText(f.sim, refs);
    std::string marked = expectedText();
    for (const Flip& flip : kFlips) {
        char& c = marked[static_cast<std::size_t>(flip.y * (kW + 1) + flip.x)];
        c = c == '#' ? '+' : '-';
    }
    EXPECT_NE(said.find(": 4 pixels differ from " + refs + "/frame-00002.txt\n" + marked), std::string::npos) << said;
    // The report starts with frame 2: frame 1 matches and is left out.
    EXPECT_EQ(said.rfind("frame 2 of 3 at ", 0), 0u) << said;
    EXPECT_NE(said.find("frame 3 of 3 at "), std::string::npos) << said;
    // A frame without a reference is reported with its picture, here all dark.
    EXPECT_NE(said.find(": no reference " + refs + "/frame-00003.png (or .pbm, .txt)\n" + uniformText('#')),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(refs + "/frame-00004.txt: no such frame, the simulator showed 3\n"), std::string::npos) << said;
}

TEST(SimGoldenFrames, UpdateModeRewritesTheFolder) {
    ThreeFrames f;
    const std::string refs = testPath("update-frames");
    writeThreeReferences(refs);
    const std::string crlf = withCrLf(uniformText('.'));
    writeFile(refs + "/frame-00001.txt", crlf);  // matches: left as written
    writeFile(refs + "/frame-00002.txt", flippedText());
    std::remove((refs + "/frame-00003.png").c_str());
    writeFile(refs + "/frame-00004.txt", uniformText('.'));
    // Returns 0 after updating every frame.
    EXPECT_EQ(vx_sim_compare_frames(f.sim, refs.c_str(), nullptr, VX_GOLDEN_UPDATE), 0) << vx_sim_error(f.sim);
    EXPECT_EQ(readFile(refs + "/frame-00001.txt"), crlf);
    EXPECT_EQ(readFile(refs + "/frame-00002.txt"), expectedText());
    EXPECT_EQ(readFile(refs + "/frame-00003.txt"), uniformText('#'));  // in frame 1's form
    // A reference past the last frame is removed.
    EXPECT_FALSE(exists(refs + "/frame-00004.txt"));
    EXPECT_EQ(vx_sim_compare_frames(f.sim, refs.c_str(), nullptr, 0), 0);

    // A folder that does not exist yet is made, in PNG.
    const std::string fresh = testPath("fresh/frames");
    // A folder that does not exist yet gets PNG references.
    EXPECT_EQ(vx_sim_compare_frames(f.sim, fresh.c_str(), nullptr, VX_GOLDEN_UPDATE), 0) << vx_sim_error(f.sim);
    const Rgb first = readRgbPng(fresh + "/frame-00001.png");
    ASSERT_EQ(first.width, kW);
    // Frame 1 is the cleared RAM, so its first pixel is white.
    EXPECT_EQ(first.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(vx_sim_compare_frames(f.sim, fresh.c_str(), nullptr, 0), 0);

    writeFile(refs + "/frame-00002.txt", "junk");
    // A reference that cannot be read gives -1 and an error naming the file.
    EXPECT_EQ(vx_sim_compare_frames(f.sim, refs.c_str(), nullptr, 0), -1);
    EXPECT_NE(std::string(vx_sim_error(f.sim)).find(refs + "/frame-00002.txt: "), std::string::npos);
    EXPECT_EQ(vx_sim_compare_frames(f.sim, nullptr, nullptr, 0), -1);
    EXPECT_EQ(std::string(vx_sim_error(f.sim)), "vx_sim_compare_frames: no reference folder");
}

TEST(SimGoldenFrames, GoogleTestHelperPrintsEachDifferingFrame) {
    ThreeFrames f;
    const std::string refs = testPath("helper-frames");
    writeThreeReferences(refs);
    EXPECT_SIM_FRAMES_MATCH_GOLDEN(f.sim, refs);
    writeFile(refs + "/frame-00002.txt", flippedText());
    ::setenv("VITROLUX_GOLDEN_DIFF_DIR", testPath("").c_str(), 1);
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_SIM_FRAMES_MATCH_GOLDEN(f.sim, refs);
    }
    ::unsetenv("VITROLUX_GOLDEN_DIFF_DIR");
    ASSERT_EQ(failures.size(), 1);
    const std::string said = failures.GetTestPartResult(0).message();
    // The message names the simulator by the expression passed, f.sim, and the diff folder by the
    // reference folder's name plus .diff.
    EXPECT_NE(said.find("1 frame of f.sim differ from " + refs + " (diff pictures: " + testPath("helper-frames.diff") +
                        ")\nframe 2 of 3 at "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("4 pixels differ"), std::string::npos) << said;
    // Frame 2's diff picture lands in that folder.
    EXPECT_TRUE(exists(testPath("helper-frames.diff/frame-00002.diff.png")));
}

}  // namespace
