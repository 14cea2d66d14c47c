/*
 * Tests checkBmpHeader, which reads a bitmap's file header and info header and returns a verdict
 * with dimensions, palette and mask fields. Helpers build a valid little-endian file with a
 * 40-byte info header. Tests then patch it byte by byte, so each refused case differs from a valid
 * one in a single field.
 */
#include "files/bmp_header.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace vitrolux {
namespace {

using Verdict = BmpHeader::Verdict;

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Byte k takes bits 8k to 8k+7, so 0x12345678 is stored as 78 56 34 12.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = (v >> (8 * k)) & 0xFF;
}

// File header plus a 40-byte info header; the fields that the check reads
// can be changed afterwards.
std::vector<std::uint8_t> infoHeaderFile(std::int32_t width, std::int32_t height,
                                         std::uint16_t bits = 1, std::uint32_t infoSize = 40) {
    // The file is 62 bytes. Offsets 2, 10, 14, 18, 22, 26 and 28 hold the file size, data offset,
    // info size, width, height, planes and bit count. Compression at offset 30 stays zero.
    std::vector<std::uint8_t> b(14 + 40 + 8, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, 14 + 40 + 8);
    put32(b, 14, infoSize);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, bits);
    return b;
}

BmpHeader check(const std::vector<std::uint8_t>& b) { return checkBmpHeader(b.data(), b.size()); }

TEST(BmpHeaderCheck, EmptyAndShortStreams) {
    EXPECT_EQ(checkBmpHeader(nullptr, 0).verdict, Verdict::Empty);
    // The file is cut to n bytes. 53 is one byte short of the 54 that a 40-byte info header needs,
    // so it counts as Invalid rather than ShortStream.
    const std::vector<std::uint8_t> file = infoHeaderFile(84, 48);
    // Shorter than the file header: a stream error whatever the bytes say.
    for (std::size_t n : {1u, 2u, 13u})
        EXPECT_EQ(checkBmpHeader(file.data(), n).verdict, Verdict::ShortStream) << n;
    // A whole file header but no info header behind it: not a valid bitmap.
    for (std::size_t n : {14u, 17u, 53u})
        EXPECT_EQ(checkBmpHeader(file.data(), n).verdict, Verdict::Invalid) << n;
}

TEST(BmpHeaderCheck, ReadsDimensionsOfValidHeaders) {
    const BmpHeader h = check(infoHeaderFile(84, 48, 24));
    ASSERT_EQ(h.verdict, Verdict::Valid);
    EXPECT_EQ(h.width, 84);
    EXPECT_EQ(h.height, 48);
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_FALSE(h.topDown);

    // A negative height marks a top-down bitmap, and the header reports the height as positive.
    const BmpHeader down = check(infoHeaderFile(40, -20));
    ASSERT_EQ(down.verdict, Verdict::Valid);
    EXPECT_EQ(down.height, 20);
    EXPECT_TRUE(down.topDown);

    // OS/2 core header: 16-bit sizes.
    std::vector<std::uint8_t> core(14 + 12, 0);
    core[0] = 'B';
    core[1] = 'M';
    put32(core, 14, 12);
    put16(core, 18, 300);
    put16(core, 20, 2);
    put16(core, 22, 1);
    put16(core, 24, 8);
    // The data offset ends at 800, far past the 26 bytes given, and the header still passes.
    put32(core, 10, 14 + 12 + 3 * 256);
    const BmpHeader os2 = check(core);
    ASSERT_EQ(os2.verdict, Verdict::Valid);
    EXPECT_EQ(os2.width, 300);
    EXPECT_EQ(os2.height, 2);
}

struct BadCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

// Takes b by value so each case patches its own copy, and nested calls change two bytes.
std::vector<std::uint8_t> with(std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BmpHeaderRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpHeaderRefuses, AsAnIncorrectBitmap) {
    EXPECT_EQ(check(GetParam().bytes).verdict, Verdict::Invalid) << GetParam().what;
}

// Each case changes one thing in a valid 84 x 48 file. At 32 bits a 32768-pixel row is 131072
// bytes, so 32769 rows exceed the 2^32 bytes a 32-bit size can hold. INT32_MIN has no positive
// counterpart. Bit fields at 32 bits need 12 mask bytes from 54 to 66, which runs past the 62-byte
// file. A data offset of 40 lies inside the 54 header bytes.
INSTANTIATE_TEST_SUITE_P(
    Headers, BmpHeaderRefuses,
    ::testing::Values(
        BadCase{"PNG signature", with(with(infoHeaderFile(84, 48), 0, 0x89), 1, 'P')},
        BadCase{"OS/2 bitmap array", with(infoHeaderFile(84, 48), 1, 'A')},
        BadCase{"unknown info size", infoHeaderFile(84, 48, 1, 66)},
        BadCase{"info header past the end", infoHeaderFile(84, 48, 1, 124)},
        BadCase{"zero width", infoHeaderFile(0, 48)},
        BadCase{"negative width", infoHeaderFile(-127, 48)},
        BadCase{"zero height", infoHeaderFile(84, 0)},
        BadCase{"most negative height", infoHeaderFile(84, INT32_MIN)},
        BadCase{"two planes", with(infoHeaderFile(84, 48), 26, 2)},
        BadCase{"2 bits a pixel", infoHeaderFile(84, 48, 2)},
        BadCase{"30000 bits a pixel", infoHeaderFile(84, 48, 30000)},
        // Pixel data beyond what the format's 32-bit sizes can describe.
        BadCase{"3000000 x 2000000", infoHeaderFile(3000000, 2000000, 24)},
        BadCase{"4 GiB and a row", infoHeaderFile(32768, 32769, 32)},
        BadCase{"4 GiB and a row top-down", infoHeaderFile(32768, -32769, 32)},
        BadCase{"JPEG inside", with(infoHeaderFile(84, 48, 24), 30, 4)},
        BadCase{"PNG inside", with(infoHeaderFile(84, 48, 24), 30, 5)},
        BadCase{"RLE8 at 4 bits", with(infoHeaderFile(84, 48, 4), 30, 1)},
        BadCase{"RLE4 top-down", with(infoHeaderFile(84, -48, 4), 30, 2)},
        BadCase{"bit fields at 24 bits", with(infoHeaderFile(84, 48, 24), 30, 3)},
        BadCase{"bit fields without their masks", with(infoHeaderFile(84, 48, 32), 30, 3)},
        BadCase{"data inside the headers", with(infoHeaderFile(84, 48, 24), 10, 40)}),
    ::vitrolux::testing::CaseName{});

// Size alone never refuses a bitmap whose data the format can hold: only
// its top left corner is ever read.
TEST(BmpHeaderCheck, LargePicturesPass) {
    // 1-bit rows are padded to 4 bytes, so a billion one-pixel rows take 4,000,000,000 bytes, just
    // under 2^32. Likewise 32768 x 32767 at 32 bits is one row under 4 GiB.
    for (auto [w, h, bits] : {std::tuple{4096, 4096, 32}, {32768, 512, 1}, {40000, 48, 1},
                              {5000, 4000, 1}, {32768, -32767, 32}, {1, 1000000000, 1}}) {
        const BmpHeader header = check(infoHeaderFile(w, h, static_cast<std::uint16_t>(bits)));
        EXPECT_EQ(header.verdict, Verdict::Valid) << w << " x " << h << " x " << bits;
        // Only width is compared, because the top-down case reports its height as positive.
        EXPECT_EQ(header.width, w);
    }
}

TEST(BmpHeaderCheck, PaletteSizeFromTheHeaderAndTheDataOffset) {
    // 8 bits a pixel, 40-byte header: 256 entries announced, room for 8.
    std::vector<std::uint8_t> b = infoHeaderFile(84, 48, 8);
    // Data offset 86 leaves 32 bytes after the header. That is room for 8 four-byte entries, fewer
    // than the 256 that 8 bits announce.
    put32(b, 10, 14 + 40 + 4 * 8);
    EXPECT_EQ(check(b).paletteEntries, 8u);
    // The colours-used field announces fewer than there is room for.
    put32(b, 46, 3);
    // The colours-used field at offset 46 is 3, which is below both limits.
    EXPECT_EQ(check(b).paletteEntries, 3u);
    // OS/2 1.x: 3-byte entries, as many as fit before the data.
    std::vector<std::uint8_t> core(14 + 12 + 3 * 246, 0);
    core[0] = 'B';
    core[1] = 'M';
    // Data offset 764 = 26 + 3 * 246, which gives 738 bytes of room at 3 bytes an entry.
    put32(core, 10, static_cast<std::uint32_t>(core.size()));
    put32(core, 14, 12);
    put16(core, 18, 127);
    put16(core, 20, 64);
    put16(core, 22, 1);
    put16(core, 24, 8);
    const BmpHeader os2 = check(core);
    ASSERT_EQ(os2.verdict, Verdict::Valid);
    EXPECT_EQ(os2.paletteEntryBytes, 3);
    EXPECT_EQ(os2.paletteEntries, 246u);
    EXPECT_EQ(os2.paletteOffset, 26u);
}

TEST(BmpHeaderCheck, ColourMasksBehindTheHeaderOrInsideIt) {
    std::vector<std::uint8_t> b = infoHeaderFile(84, 48, 16);
    EXPECT_EQ(check(b).masks, (std::array<std::uint32_t, 4>{0x7C00, 0x3E0, 0x1F, 0}));
    // The file now has room for up to four masks after the header, and data offset 66 leaves room
    // for three.
    b.resize(14 + 40 + 16 + 8);
    put32(b, 10, 14 + 40 + 12);
    put32(b, 30, 3);  // bit fields: three masks after the 40-byte header
    put32(b, 54, 0xF800);
    put32(b, 58, 0x07E0);
    put32(b, 62, 0x001F);
    BmpHeader h = check(b);
    ASSERT_EQ(h.verdict, Verdict::Valid);
    EXPECT_EQ(h.masks, (std::array<std::uint32_t, 4>{0xF800, 0x07E0, 0x1F, 0}));
    EXPECT_EQ(h.paletteOffset, 14u + 40 + 12);
    put32(b, 30, 6);  // alpha bit fields: four
    put32(b, 66, 0x8000);
    // Alpha bit fields read a fourth mask at 66, so the pixel data moves to 70.
    put32(b, 10, 14 + 40 + 16);
    h = check(b);
    ASSERT_EQ(h.verdict, Verdict::Valid);
    EXPECT_EQ(h.masks[3], 0x8000u);
}

}  // namespace
}  // namespace vitrolux
