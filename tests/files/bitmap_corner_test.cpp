// The bitmap decoder: the top left corner of any valid BMP, light where the
// file gives no colour, refused where the file cannot hold a picture.
#include "files/bitmap_corner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "bmp_builder.h"
#include "files/bmp_header.h"
#include "case_name.h"

namespace vitrolux {
namespace {

using testing::BmpBuilder;
using testing::oneBitRows;

// Palette entries are 0xRRGGBB; the decoder's colours come back as 0xAARRGGBB with alpha 0xFF, as
// the expectations below show.
constexpr std::uint32_t kBmpBlack = 0x000000;
constexpr std::uint32_t kBmpWhite = 0xFFFFFF;

// Decodes a whole file held in memory.
BitmapDecode decode(const std::vector<std::uint8_t>& bytes) {
    MemoryByteSource source(bytes.data(), bytes.size());
    return decodeBitmapCorner(source);
}

// A fixed pattern with no symmetry that an offset would preserve: (0,0) gives 0, dark; (1,0) gives
// 3, light; (1,1) gives 8 % 7 = 1, dark.
bool checker(int x, int y) { return (x * 3 + y * 5) % 7 < 3; }

// Counts what the decoder reads, to show that it reads only the corner.
class CountingSource : public ByteSource {
public:
    explicit CountingSource(ByteSource& inner) : inner_(inner) {}
    std::uint64_t size() const override { return inner_.size(); }
    // Only positive counts are added, so a failed read (negative) adds nothing to bytesRead.
    long long readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override {
        const long long n = inner_.readAt(offset, out, count);
        if (n > 0) bytesRead += static_cast<std::uint64_t>(n);
        return n;
    }
    std::uint64_t bytesRead = 0;

private:
    ByteSource& inner_;
};

// A file of `size` bytes that exists only as its first bytes; the rest
// reads as zeros, or fails once `failFrom` is reached.
class SparseSource : public ByteSource {
public:
    SparseSource(std::vector<std::uint8_t> head, std::uint64_t size) : head_(std::move(head)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    // A read that would reach beyond failFrom fails as a whole with EIO, even when part of it lies
    // before failFrom. Past size_ it returns a short count, as at the end of a real file.
    long long readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override {
        if (offset + count > failFrom) {
            errno = EIO;
            return -1;
        }
        std::size_t n = 0;
        for (; n < count && offset + n < size_; ++n)
            out[n] = offset + n < head_.size() ? head_[offset + n] : 0;
        return static_cast<long long>(n);
    }
    std::uint64_t failFrom = UINT64_MAX;

private:
    std::vector<std::uint8_t> head_;
    std::uint64_t size_;
};

// Compares every cell of the kColumns by kRows grid, expecting 1 where dark says so and 0
// elsewhere.
void expectGrid(const PixelGrid& grid, const auto& dark) {
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid[cellIndex(x, y)], dark(x, y) ? 1 : 0) << "cell " << x << "," << y;
}

// Palette index 0 is black, so any pixel the decoder invented as index 0 would show as dark.
BmpBuilder blackFirstOneBit(std::int32_t width, std::int32_t height, auto dark) {
    BmpBuilder b;
    b.width = width;
    b.height = height;
    b.palette = {kBmpBlack, kBmpWhite};
    b.data = oneBitRows(width, height, dark);
    return b;
}

// --- what a cut file leaves out -----------------------------------------

TEST(BitmapCorner, MissingRowsOfACutFileAreLightEvenWhenIndexZeroIsBlack) {
    const BmpBuilder b = blackFirstOneBit(84, 48, checker);
    std::vector<std::uint8_t> bytes = b.bytes();
    // Bottom-up: rows 0 to 9 are the last ones of the file. Cut there, and
    // keep only the first 5 bytes (40 pixels) of row 10.
    bytes.resize(b.dataOffset() + (47 - 10) * b.rowBytes() + 5);
    const BitmapDecode d = decode(bytes);
    ASSERT_EQ(d.error, ImportError::None);
    // Row 0 and pixel 40 of row 10 are not in the file, so they have no colour rather than index
    // 0's black.
    EXPECT_FALSE(d.corner.at(0, 0).has_value());
    EXPECT_FALSE(d.corner.at(40, 10).has_value());
    EXPECT_EQ(d.corner.at(39, 10), checker(39, 10) ? 0xFF000000u : 0xFFFFFFFFu);
    // Rows read from the file follow the checker, and every missing cell is light.
    expectGrid(gridFromCorner(d.corner),
               [](int x, int y) { return y > 10 || (y == 10 && x < 40) ? checker(x, y) : false; });
}

struct OffsetCase {
    const char* what;
    std::int64_t offsetFromEnd;  // the data offset, relative to the file's size
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.what; }

class DataOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(DataOffset, AtOrPastTheEndOfTheFileIsNoBitmap) {
    std::vector<std::uint8_t> bytes = blackFirstOneBit(84, 48, checker).bytes();
    // The offset is the file's size plus the case's amount, truncated to 32 bits.
    const auto offset = static_cast<std::uint32_t>(std::int64_t(bytes.size()) + GetParam().offsetFromEnd);
    // Writes it little-endian into bytes 10 to 13, the BMP file header's pixel-data offset.
    for (int k = 0; k < 4; ++k) bytes[10 + k] = static_cast<std::uint8_t>(offset >> (8 * k));
    EXPECT_EQ(decode(bytes).error, ImportError::BadBitmap);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DataOffset,
                         ::testing::Values(OffsetCase{"at the end", 0}, OffsetCase{"one past", 1},
                                           OffsetCase{"far past", 1 << 30}),
    ::vitrolux::testing::CaseName{});

TEST(BitmapCorner, OneByteOfDataIsACutFile) {
    std::vector<std::uint8_t> bytes = blackFirstOneBit(84, 48, checker).bytes();
    // With the offset one byte before the end, one byte of pixel data remains; the decode must
    // succeed rather than be refused.
    const std::uint32_t offset = static_cast<std::uint32_t>(bytes.size()) - 1;
    for (int k = 0; k < 4; ++k) bytes[10 + k] = static_cast<std::uint8_t>(offset >> (8 * k));
    const BitmapDecode d = decode(bytes);
    ASSERT_EQ(d.error, ImportError::None);
    EXPECT_EQ(gridFromCorner(d.corner), PixelGrid{});
}

// --- large pictures -----------------------------------------------------

struct LargeCase {
    std::int32_t width;
    std::int32_t height;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class LargeBitmap : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargeBitmap, ImportsItsCornerReadingOnlyTheCorner) {
    // A negative height is the BMP standard's top-down order, so 84 by -20000 tests the other row
    // direction.
    const auto [w, h] = GetParam();
    // Dark outside the corner as well, so that a shifted read shows.
    const std::vector<std::uint8_t> bytes =
        blackFirstOneBit(w, h, [](int x, int y) { return x >= kColumns || y >= kRows || checker(x, y); }).bytes();
    MemoryByteSource memory(bytes.data(), bytes.size());
    CountingSource source(memory);
    const BitmapDecode d = decodeBitmapCorner(source);
    ASSERT_EQ(d.error, ImportError::None);
    expectGrid(gridFromCorner(d.corner), checker);
    // Headers, palette and 48 rows of 11 bytes.
    EXPECT_LT(source.bytesRead, 1024u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeBitmap,
                         ::testing::Values(LargeCase{5000, 4000}, LargeCase{40000, 48},
                                           LargeCase{84, 20000}, LargeCase{84, -20000}),
    ::vitrolux::testing::CaseName{});

TEST(BitmapCorner, FourGibibytesOfDataCostAFewReads) {
    BmpBuilder b;
    b.width = 32768;
    b.height = 32767;
    b.bits = 32;
    std::vector<std::uint8_t> head = b.bytes();
    // Each 32-bit row is 32768 * 4 = 131072 bytes; 32767 of them are just under 4 GiB, which
    // SparseSource serves as zeros without storing them.
    SparseSource source(head, head.size() + std::uint64_t{b.rowBytes()} * 32767);
    CountingSource counting(source);
    const BitmapDecode d = decodeBitmapCorner(counting);
    ASSERT_EQ(d.error, ImportError::None);
    EXPECT_EQ(d.corner.at(83, 47), 0xFF000000u);  // zeros: black
    // The bound is the corner's 48 rows of 84 four-byte pixels plus 1024 bytes for the headers.
    EXPECT_LT(counting.bytesRead, 48u * 84 * 4 + 1024);
}

// --- run-length data ------------------------------------------------------

TEST(BitmapCorner, Rle8RunsLiteralsMovesAndEnds) {
    BmpBuilder b;
    b.width = 10;
    b.height = 4;
    b.bits = 8;
    b.compression = bmpcomp::kRle8;
    b.palette = {kBmpBlack, kBmpWhite, 0x808080};
    b.data = {
        5, 0,  0, 3, 1, 0, 2, 0,  0, 0,  // bottom row (y 3): 5 black, literal white black grey, pad
        0, 2, 2, 1,                      // move 2 right and 1 up: row y 2 has no pixel
        3, 1, 0, 0,                      // row y 1 from x 2: three white, end of line
        0, 1,                            // end of bitmap: row y 0 has none
    };
    const BitmapDecode d = decode(b.bytes());
    ASSERT_EQ(d.error, ImportError::None);
    const std::uint32_t K = 0xFF000000, W = 0xFFFFFFFF, G = 0xFF808080;
    // Indexed top row first; an empty entry is a pixel the data never reached. Row 3 holds 8
    // pixels, so x 8 and 9 stay empty.
    const std::vector<std::vector<PixelColour>> want = {
        {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {{}, {}, W, W, W, {}, {}, {}, {}, {}},
        {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {K, K, K, K, K, W, K, G, {}, {}},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(d.corner.at(x, y), want[y][x]) << x << "," << y;
}

// A tall picture run-length encoded here: long runs, literal runs that
// cross the reader's buffer, whole rows skipped by moves below the corner
// and a move inside it. Only the corner's rows are decoded; the rest must
// be followed exactly for the corner to land right.
TEST(BitmapCorner, Rle8OfATallPictureLandsItsCornerRight) {
    const int width = 200;
    const int height = 1500;
    // Palette indices 0 to 2, mixing runs of equal pixels with stretches that change often.
    auto picture = [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>((x / 5 + y / 3) % 4 == 0 ? x % 3 : 1); };
    // Rows below the corner with y % 50 == 7, such as 57 and 107, are left out by a move instead
    // of being coded.
    auto skippedRow = [&](int y) { return y >= kRows && y % 50 == 7; };
    std::vector<std::uint8_t> data;
    for (int y = height - 1; y >= 0; --y) {
        if (skippedRow(y)) {
            data.insert(data.end(), {0, 2, 0, 1});  // up one row, x stays 0
            continue;
        }
        int x = 0;
        while (x < width) {
            // Row 0 is the last coded row; a move of 5 right and 0 up at x 10 leaves x 10 to 14
            // without colour.
            if (y == 0 && x == 10) {  // inside the corner: 5 pixels left out
                data.insert(data.end(), {0, 2, 5, 0});
                x += 5;
                continue;
            }
            // In row 0 a run or literal may not cross x 10, so the move starts exactly there.
            const int room = y == 0 && x < 10 ? 10 - x : width - x;
            int same = 1;
            while (same < room && same < 255 && picture(x + same, y) == picture(x, y)) ++same;
            // The literal's length varies from 3 to 39 with x, so literal runs fall at many
            // offsets against the reader's buffer.
            const int literal = std::min(room, 3 + x % 37);
            // A literal needs at least 3 pixels, since counts 0 to 2 after a zero byte are
            // escapes; shorter leftovers are coded as runs of 1.
            if (same >= 3 || room < 3) {
                const int n = same >= 3 ? same : 1;
                data.insert(data.end(), {std::uint8_t(n), picture(x, y)});
                x += n;
            } else {
                data.insert(data.end(), {0, std::uint8_t(literal)});
                for (int k = 0; k < literal; ++k) data.push_back(picture(x + k, y));
                // A literal of odd length is padded to an even number of bytes, as RLE8 requires.
                if (literal % 2) data.push_back(0);
                x += literal;
            }
        }
        // End of line after every coded row; the {0, 1} after the loop ends the bitmap.
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    ASSERT_GT(data.size(), 3u * 64 * 1024) << "the data must cross the reader's buffer";

    BmpBuilder b;
    b.width = width;
    b.height = height;
    b.bits = 8;
    b.compression = bmpcomp::kRle8;
    b.palette = {kBmpBlack, kBmpWhite, 0x404040};
    b.data = data;
    const BitmapDecode d = decode(b.bytes());
    ASSERT_EQ(d.error, ImportError::None);
    const std::uint32_t colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF404040u};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const PixelColour want =
                y == 0 && x >= 10 && x < 15 ? PixelColour{} : PixelColour{colours[picture(x, y)]};
            ASSERT_EQ(d.corner.at(x, y), want) << x << "," << y;
        }
}

TEST(BitmapCorner, Rle4NibblesAlternate) {
    BmpBuilder b;
    b.width = 8;
    b.height = 1;
    b.bits = 4;
    b.compression = bmpcomp::kRle4;
    b.palette = {kBmpBlack, kBmpWhite};
    // The run's byte 0x01 gives nibbles 0, 1, 0 in turn. The literal of 3 nibbles takes two bytes,
    // already even, so there is no pad, and x 6 and 7 stay empty.
    b.data = {3, 0x01, 0, 3, 0x10, 0x10, 0, 1};  // black white black, literal white black white
    const BitmapDecode d = decode(b.bytes());
    ASSERT_EQ(d.error, ImportError::None);
    const std::vector<PixelColour> want = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu,
                                           0xFF000000u, 0xFFFFFFFFu, {}, {}};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(d.corner.at(x, 0), want[x]) << x;
}

TEST(BitmapCorner, RunLengthDataUpToItsLimitDecodesAndBeyondIsRefused) {
    BmpBuilder b;
    b.bits = 8;
    b.compression = bmpcomp::kRle8;
    b.palette = {kBmpBlack, kBmpWhite};
    const std::vector<std::uint8_t> head = b.bytes();
    // Zeros read as "end of line": 48 of them end the bitmap.
    SparseSource atLimit(head, head.size() + kMaxRleDataBytes);
    EXPECT_EQ(decodeBitmapCorner(atLimit).error, ImportError::None);
    SparseSource beyond(head, head.size() + kMaxRleDataBytes + 1);
    EXPECT_EQ(decodeBitmapCorner(beyond).error, ImportError::BadBitmap);
}

TEST(BitmapCorner, AFailingReadIsAStreamError) {
    for (bool rle : {false, true}) {
        BmpBuilder b = blackFirstOneBit(84, 48, checker);
        if (rle) {
            b.bits = 8;
            b.compression = bmpcomp::kRle8;
        }
        const std::vector<std::uint8_t> bytes = b.bytes();
        SparseSource source(bytes, bytes.size());
        // 100 bytes into the data: for both row and run-length data the test expects StreamRead
        // and an empty corner, not a partial picture.
        source.failFrom = b.dataOffset() + 100;
        const BitmapDecode d = decodeBitmapCorner(source);
        EXPECT_EQ(d.error, ImportError::StreamRead) << (rle ? "rle" : "rows");
        EXPECT_TRUE(d.corner.empty());
    }
}

// --- colours --------------------------------------------------------------

struct DirectCase {
    const char* what;
    std::uint16_t bits;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::uint32_t pixel;
    std::uint32_t colour;
};

void PrintTo(const DirectCase& c, std::ostream* os) { *os << c.what; }

class DirectColour : public ::testing::TestWithParam<DirectCase> {};

TEST_P(DirectColour, ScalesEachChannelToTheFullRange) {
    const DirectCase& c = GetParam();
    BmpBuilder b;
    b.width = 1;
    b.height = 1;
    b.bits = c.bits;
    b.compression = c.compression;
    b.masks = c.masks;
    // The pixel's four bytes little-endian; formats with fewer bits per pixel use only the leading
    // bytes.
    b.data = {std::uint8_t(c.pixel), std::uint8_t(c.pixel >> 8), std::uint8_t(c.pixel >> 16),
              std::uint8_t(c.pixel >> 24)};
    const BitmapDecode d = decode(b.bytes());
    ASSERT_EQ(d.error, ImportError::None);
    EXPECT_EQ(d.corner.at(0, 0), c.colour);
}

// Compression 0 is plain, 3 bit fields and 6 bit fields with alpha, as in the BMP standard. Each
// channel is scaled to 8 bits: one step of a 5-bit blue is 1 * 255 / 31, about 8.2, so 0x08.
INSTANTIATE_TEST_SUITE_P(
    Pixels, DirectColour,
    ::testing::Values(
        DirectCase{"555 white", 16, 0, {}, 0x7FFF, 0xFFFFFFFF},
        DirectCase{"555 red", 16, 0, {}, 0x7C00, 0xFFFF0000},
        DirectCase{"565 green", 16, 3, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0xFF00FF00},
        DirectCase{"565 one step of blue", 16, 3, {0xF800, 0x07E0, 0x001F}, 0x0001, 0xFF000008},
        DirectCase{"24 bits", 24, 0, {}, 0x123456, 0xFF123456},
        DirectCase{"32 bits, top byte ignored", 32, 0, {}, 0x00ABCDEF, 0xFFABCDEF},
        DirectCase{"10-bit channels", 32, 3, {0x3FF00000, 0xFFC00, 0x3FF}, 0x3FF00000, 0xFFFF0000},
        DirectCase{"transparent black", 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0, 0}),
    [](const auto& row) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'.
        std::string n = row.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(BitmapCorner, IndexPastThePaletteHasNoColour) {
    BmpBuilder b;
    b.width = 2;
    b.height = 1;
    b.bits = 8;
    b.palette = {kBmpBlack};
    // Two 8-bit pixels padded to a 4-byte row; index 1 has no palette entry.
    b.data = {0, 1, 0, 0};
    const BitmapDecode d = decode(b.bytes());
    ASSERT_EQ(d.error, ImportError::None);
    EXPECT_EQ(d.corner.at(0, 0), 0xFF000000u);
    EXPECT_FALSE(d.corner.at(1, 0).has_value());
}

// --- the corpus -------------------------------------------------------------

std::vector<std::uint8_t> corpusFile(const std::string& name) {
    // A missing file reads as an empty vector, which the check below reports along with the corpus
    // directory.
    std::ifstream in(std::string(VITROLUX_CORPUS_DIR "/bmpsuite/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same picture with its OS/2 palette cut short: the data offset says
// where the pixels are and how many colours there are.
TEST(BitmapCorner, Os2ShortPaletteGivesThePictureOfTheFullOne) {
    const std::vector<std::uint8_t> full = corpusFile("g/pal8os2.bmp");
    const std::vector<std::uint8_t> shortPalette = corpusFile("q/pal8os2sp.bmp");
    ASSERT_FALSE(full.empty() || shortPalette.empty()) << VITROLUX_CORPUS_DIR "/bmpsuite";
    const BitmapDecode a = decode(full);
    const BitmapDecode b = decode(shortPalette);
    ASSERT_EQ(a.error, ImportError::None);
    ASSERT_EQ(b.error, ImportError::None);
    ASSERT_EQ(a.corner.pixels.size(), std::size_t{kCells});
    EXPECT_EQ(a.corner.pixels, b.corner.pixels);
}

}  // namespace
}  // namespace vitrolux
