// A picture file's bytes and its text listing of the display bytes.
#include <gtest/gtest.h>

#include "files/picture_file.h"
#include "picture_files_fixture.h"
#include "sheet_numbers.h"

namespace vitrolux::testing {
namespace {

// Each cell is stored as 4 little-endian bytes, and a column's 48 cells follow each other. So cell
// (x, y) starts at 192 * x + 4 * y. The last cell (83, 47) starts at 16124, and -2 is stored as FE
// FF FF FF.
TEST(PictureBytes, CellsAreLittleEndianColumnAfterColumn) {
    PixelGrid grid = gridWithDark({{5, 10}});
    grid[cellIndex(83, 47)] = -2;
    const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);
    ASSERT_EQ(bytes.size(), testing::sheet::kPictureFileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::uint8_t want = 0;
        if (i == 1000) want = 1;  // 192 * 5 + 4 * 10
        if (i >= 16124) want = i == 16124 ? 0xFE : 0xFF;
        ASSERT_EQ(bytes[i], want) << "offset " << i;
    }
}

TEST(PictureBytes, ReadBackGivesTheSameCellsOnlyFromAWholePicture) {
    PixelGrid grid{};
    // Values far from 0 and 1, including negative ones, must survive the bytes unchanged.
    for (int i = 0; i < kCells; ++i) grid[i] = i * 7919 - 1000000;  // foreign values too
    const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);

    PixelGrid back;
    back.fill(9);
    // A stream one byte short fails and leaves the grid untouched, as the 9 still in cell 0 shows.
    EXPECT_FALSE(gridFromPictureBytes(bytes.data(), bytes.size() - 1, back));
    EXPECT_EQ(back[0], 9);
    ASSERT_TRUE(gridFromPictureBytes(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back, grid);
}

// Splits on CR LF. A last line missing its CR LF is kept with a marker, so the field comparison
// fails on it.
std::vector<std::string> listingLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string repeated(const std::string& field, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += field;
    return s;
}

TEST(PictureListing, EmptyAndFullPicturesRepeatOneField) {
    const std::string empty = pictureListing(PixelGrid{});
    // The listing is 42 lines of 12 five-character fields plus CR LF, so 42 * 62 = 2604 bytes.
    // There is one field per packed byte: 84 columns in 6 banks of 8 rows.
    ASSERT_EQ(empty.size(), 2604u);
    EXPECT_EQ(empty, repeated(repeated("   0,", 12) + "\r\n", 42));
    EXPECT_EQ(pictureListing(fullDark()), repeated(repeated(" 255,", 12) + "\r\n", 42));
}

struct ListingCase {
    int x, y;
    int line, field;
    const char* text;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.text; }

class ListingPlace : public ::testing::TestWithParam<ListingCase> {};

// One dark pixel lands in exactly one field: bank y div 8, column x, bit y mod 8.
TEST_P(ListingPlace, OneDarkPixelSetsOneField) {
    const ListingCase& c = GetParam();
    const std::vector<std::string> lines = listingLines(pictureListing(gridWithDark({{c.x, c.y}})));
    ASSERT_EQ(lines.size(), 42u);
    for (int l = 0; l < 42; ++l)
        for (int f = 0; f < 12; ++f) {
            const std::string want = l == c.line && f == c.field ? c.text : "   0,";
            ASSERT_EQ(lines[l].substr(5 * f, 5), want) << "line " << l << " field " << f;
        }
}

INSTANTIATE_TEST_SUITE_P(Places, ListingPlace,
                         ::testing::Values(ListingCase{5, 10, 7, 5, "   4,"},
                                           ListingCase{0, 0, 0, 0, "   1,"},
                                           ListingCase{12, 7, 1, 0, " 128,"},
                                           ListingCase{83, 47, 41, 11, " 128,"},
                                           ListingCase{71, 40, 40, 11, "   1,"}));

TEST(PictureListing, ForeignCellValuesPackAsTheUploadDoes) {
    PixelGrid grid{};
    grid[cellIndex(0, 0)] = 2;    // sets bit 1
    grid[cellIndex(0, 1)] = 256;  // adds nothing to the low 8 bits
    grid[cellIndex(1, 0)] = -1;   // all bits: 255 after wrapping
    const std::string listing = pictureListing(grid);
    ASSERT_EQ(listing.size(), 2604u);
    EXPECT_EQ(listing.substr(0, 10), "   2, 255,");
}

}  // namespace
}  // namespace vitrolux::testing
