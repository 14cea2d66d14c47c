// The names a save gives a picture and its listing.
#include <gtest/gtest.h>

#include "files/picture_file.h"
#include "picture_files_fixture.h"

namespace vitrolux::testing {
namespace {

struct NameCase {
    const char* chosen;
    const char* picture;
    const char* listing;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.chosen; }

class PictureNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureNames, ExtensionRuleAndListingName) {
    const NameCase& c = GetParam();
    const std::string picture = pictureFileName(c.chosen);
    EXPECT_EQ(picture, c.picture);
    EXPECT_EQ(listingFileName(picture), c.listing);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureNames,
    ::testing::Values(NameCase{"/d/x", "/d/x.ima", "/d/x.txt"},
                      NameCase{"/d/x.ima", "/d/x.ima", "/d/x.txt"},
                      NameCase{"/d/x.bmp", "/d/x.bmp", "/d/x.txt"},
                      NameCase{"/d/x.IMA", "/d/x.IMA", "/d/x.txt"},
                      NameCase{"/d/x.ab", "/d/x.ab.ima", "/d/x.ab.txt"},
                      NameCase{"/d/x.jpeg", "/d/x.jpeg.ima", "/d/x.jpeg.txt"},
                      NameCase{"/d/x.", "/d/x..ima", "/d/x..txt"},
                      NameCase{"ab", "ab.ima", "ab.txt"},
                      // Characters count, not bytes: "é" is two bytes in UTF-8.
                      NameCase{"/d/x.éa", "/d/x.éa.ima", "/d/x.éa.txt"},
                      NameCase{"/d/x.éab", "/d/x.éab", "/d/x.txt"},
                      NameCase{"/d/x.été", "/d/x.été", "/d/x.txt"},
                      // Only the file's own name counts, never its folders.
                      NameCase{"d/photos.x/a", "d/photos.x/a.ima", "d/photos.x/a.txt"},
                      NameCase{"/d.b/ab", "/d.b/ab.ima", "/d.b/ab.txt"},
                      NameCase{"/d/e.f/x.ab", "/d/e.f/x.ab.ima", "/d/e.f/x.ab.txt"},
                      NameCase{"/d.abc/x", "/d.abc/x.ima", "/d.abc/x.txt"},
                      NameCase{"/d/x.ima/b.bmp", "/d/x.ima/b.bmp", "/d/x.ima/b.txt"}));

TEST(PictureNames, ListingOfAShortOwnNameStaysInItsFolder) {
    EXPECT_EQ(listingFileName("/d.x/ab"), "/d.x/txt");
    EXPECT_EQ(listingFileName("ab"), "txt");
}

TEST(PictureNames, OnlyATxtPictureNameClashesWithItsListing) {
    EXPECT_TRUE(listingWouldReplacePicture("/d/x.txt"));
    EXPECT_TRUE(listingWouldReplacePicture("/d/x.TXT"));
    EXPECT_FALSE(listingWouldReplacePicture("/d/x.ima"));
    EXPECT_FALSE(listingWouldReplacePicture("/d/xtx"));
}

}  // namespace
}  // namespace vitrolux::testing
