// The names a save gives a picture and its listing.
#include <gtest/gtest.h>

#include "files/picture_file.h"
#include "picture_files_fixture.h"

namespace vitrolux::testing {
namespace {

// chosen is the name passed to pictureFileName; picture and listing are the names expected back
// from it and from listingFileName.
struct PictureNameCase {
    const char* chosen;
    const char* picture;
    const char* listing;
};

void PrintTo(const PictureNameCase& c, std::ostream* os) { *os << c.chosen; }

class PictureNames : public ::testing::TestWithParam<PictureNameCase> {};

TEST_P(PictureNames, ExtensionRuleAndListingName) {
    const PictureNameCase& c = GetParam();
    const std::string picture = pictureFileName(c.chosen);
    EXPECT_EQ(picture, c.picture);
    EXPECT_EQ(listingFileName(picture), c.listing);
}

// By these cases, an own name ending in a dot and exactly three characters keeps its extension,
// whatever the letters or case; any other ending, such as "x.ab", "x.jpeg" or "x.", gets ".ima"
// added. The listing replaces the last three characters of the own name with "txt".
INSTANTIATE_TEST_SUITE_P(
    Names, PictureNames,
    ::testing::Values(PictureNameCase{"/d/x", "/d/x.ima", "/d/x.txt"},
                      PictureNameCase{"/d/x.ima", "/d/x.ima", "/d/x.txt"},
                      PictureNameCase{"/d/x.bmp", "/d/x.bmp", "/d/x.txt"},
                      PictureNameCase{"/d/x.IMA", "/d/x.IMA", "/d/x.txt"},
                      PictureNameCase{"/d/x.ab", "/d/x.ab.ima", "/d/x.ab.txt"},
                      PictureNameCase{"/d/x.jpeg", "/d/x.jpeg.ima", "/d/x.jpeg.txt"},
                      PictureNameCase{"/d/x.", "/d/x..ima", "/d/x..txt"},
                      PictureNameCase{"ab", "ab.ima", "ab.txt"},
                      // Characters count, not bytes: "é" is two bytes in UTF-8.
                      PictureNameCase{"/d/x.éa", "/d/x.éa.ima", "/d/x.éa.txt"},
                      PictureNameCase{"/d/x.éab", "/d/x.éab", "/d/x.txt"},
                      PictureNameCase{"/d/x.été", "/d/x.été", "/d/x.txt"},
                      // Only the file's own name counts, never its folders.
                      PictureNameCase{"d/photos.x/a", "d/photos.x/a.ima", "d/photos.x/a.txt"},
                      PictureNameCase{"/d.b/ab", "/d.b/ab.ima", "/d.b/ab.txt"},
                      PictureNameCase{"/d/e.f/x.ab", "/d/e.f/x.ab.ima", "/d/e.f/x.ab.txt"},
                      PictureNameCase{"/d.abc/x", "/d.abc/x.ima", "/d.abc/x.txt"},
                      PictureNameCase{"/d/x.ima/b.bmp", "/d/x.ima/b.bmp", "/d/x.ima/b.txt"}));

// When the own name has fewer than three characters, the whole own name is replaced, giving "txt"
// with no dot, and the folder part is never touched.
TEST(PictureNames, ListingOfAShortOwnNameStaysInItsFolder) {
    EXPECT_EQ(listingFileName("/d.x/ab"), "/d.x/txt");
    EXPECT_EQ(listingFileName("ab"), "txt");
}

// The extension check ignores case ("TXT" counts), and "xtx" without a dot does not count.
TEST(PictureNames, OnlyATxtPictureNameClashesWithItsListing) {
    EXPECT_TRUE(listingWouldReplacePicture("/d/x.txt"));
    EXPECT_TRUE(listingWouldReplacePicture("/d/x.TXT"));
    EXPECT_FALSE(listingWouldReplacePicture("/d/x.ima"));
    EXPECT_FALSE(listingWouldReplacePicture("/d/xtx"));
}

}  // namespace
}  // namespace vitrolux::testing
