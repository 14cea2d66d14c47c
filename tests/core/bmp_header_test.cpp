/*
 * Builds little-endian bitmap headers byte by byte and checks how checkBmpHeader classes them.
 * Fewer than 14 bytes give ShortStream, and an empty stream gives Empty. A file header with no
 * whole info header behind it gives Invalid. Well-formed 40-byte and 12-byte headers give Valid,
 * with width, height, bit count and row order read out. A table of damaged headers must each give
 * Invalid, and the largest sizes the check accepts still pass.
 */
#include "files/bmp_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vitrolux {
namespace {

using Verdict = BmpHeader::Verdict;

// Little-endian, low byte first, as bitmap headers store their fields.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8;
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = (v >> (8 * k)) & 0xFF;
}

// File header plus a 40-byte info header; the fields that the check reads
// can be changed afterwards.
std::vector<std::uint8_t> infoHeaderFile(std::int32_t width, std::int32_t height,
                                         std::uint16_t bits = 1, std::uint32_t infoSize = 40) {
    // 14-byte file header, 40-byte info header and 8 bytes after it; the pixel data offset at byte
    // 10 points past both headers, at 62.
    std::vector<std::uint8_t> b(14 + 40 + 8, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, 14 + 40 + 8);
    // Info header fields: size at 14, width at 18, height at 22, planes at 26 and bits a pixel at
    // 28.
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

    // A negative height marks a top-down picture and is reported as its magnitude, 20.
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
    const BmpHeader os2 = check(core);
    ASSERT_EQ(os2.verdict, Verdict::Valid);
    EXPECT_EQ(os2.width, 300);
    EXPECT_EQ(os2.height, 2);
}

struct BadCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

// Takes a copy, so each case changes one byte of a fresh header.
std::vector<std::uint8_t> with(std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BmpHeaderRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpHeaderRefuses, AsAnIncorrectBitmap) {
    EXPECT_EQ(check(GetParam().bytes).verdict, Verdict::Invalid) << GetParam().what;
}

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
        BadCase{"3000000 x 2000000", infoHeaderFile(3000000, 2000000, 24)},
        BadCase{"one side too long", infoHeaderFile(32769, 1)},
        BadCase{"too many pixels", infoHeaderFile(4097, 4096, 32)},
        BadCase{"too many pixels top-down", infoHeaderFile(4096, -4097, 32)}));

TEST(BmpHeaderCheck, LargestAllowedPictureStillPasses) {
    EXPECT_EQ(check(infoHeaderFile(4096, 4096, 32)).verdict, Verdict::Valid);
    // 32768 x 512 is 16777216 pixels, the same count as 4096 x 4096, and its long side is at the
    // largest accepted.
    EXPECT_EQ(check(infoHeaderFile(32768, 512)).verdict, Verdict::Valid);
}

}  // namespace
}  // namespace vitrolux
