// A picture turned, flipped and placed on the glass.
#include <gtest/gtest.h>

#include <vector>

#include "convert/placement.h"
#include "case_name.h"

namespace vitrolux {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct SourcePicture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    SourcePicture(int w, int h, std::uint32_t fill = kWhite) : width(w), height(h), pixels(w * h, fill) {}
    void set(int x, int y, std::uint32_t c = kBlack) { pixels[y * width + x] = c; }
    ArgbView view() const { return {width, height, pixels.data(), width}; }
};

bool dark(const LightImage& light, int x, int y) { return light[y * kColumns + x] < 0.5; }

int darkCount(const LightImage& light) {
    int n = 0;
    for (double l : light) n += l < 0.5;
    return n;
}

struct TurnCase {
    int rotate;
    Flip flip;
    int x, y;  // where the picture's top left pixel lands
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "rotate " << c.rotate << " flip " << static_cast<int>(c.flip);
}

class Turn : public ::testing::TestWithParam<TurnCase> {};

// A 30 x 20 picture with its top left pixel dark, cropped: rotation first
// (clockwise), then the flip.
TEST_P(Turn, TopLeftPixelLands) {
    const TurnCase c = GetParam();
    SourcePicture p(30, 20);
    p.set(0, 0);
    const LightImage light = placePicture(p.view(), {c.rotate, c.flip, Placement::Crop});
    EXPECT_TRUE(dark(light, c.x, c.y));
    EXPECT_EQ(darkCount(light), 1);
}

INSTANTIATE_TEST_SUITE_P(Turns, Turn,
                         ::testing::Values(TurnCase{0, Flip::None, 0, 0}, TurnCase{90, Flip::None, 19, 0},
                                           TurnCase{180, Flip::None, 29, 19},
                                           TurnCase{270, Flip::None, 0, 29},
                                           TurnCase{0, Flip::Horizontal, 29, 0},
                                           TurnCase{0, Flip::Vertical, 0, 19},
                                           TurnCase{90, Flip::Horizontal, 0, 0},
                                           TurnCase{90, Flip::Vertical, 19, 29}),
    ::vitrolux::testing::CaseName{});

TEST(Place, CropKeepsTheTopLeftAndLightOutside) {
    SourcePicture p(100, 10, kBlack);
    const LightImage light = placePicture(p.view(), {});
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) ASSERT_EQ(dark(light, x, y), y < 10) << x << "," << y;
}

TEST(Place, CenterPutsAnUnscaledPictureInTheMiddle) {
    SourcePicture p(10, 10, kBlack);
    const LightImage light = placePicture(p.view(), {0, Flip::None, Placement::Center});
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(dark(light, x, y), x >= 37 && x < 47 && y >= 19 && y < 29) << x << "," << y;
}

// 200 x 50 scales by 0.42 to 84 x 21, centred: rows 13 to 33.
TEST(Place, FitKeepsTheAspectAndCentres) {
    SourcePicture p(200, 50, kBlack);
    const LightImage light = placePicture(p.view(), {0, Flip::None, Placement::Fit});
    for (int y = 0; y < kRows; ++y) ASSERT_EQ(dark(light, 40, y), y >= 13 && y < 34) << y;
    EXPECT_EQ(darkCount(light), 84 * 21);
}

// A sprite's box at the glass's top left takes the place of the glass.
TEST(Place, FitStretchAndCenterFillASpritesBox) {
    SourcePicture wide(32, 16, kBlack);
    PlaceOptions fit{0, Flip::None, Placement::Fit, 16, 8};
    const LightImage fitted = placePicture(wide.view(), fit);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) ASSERT_EQ(dark(fitted, x, y), x < 16 && y < 8) << x << "," << y;
    fit.boxHeight = 16;  // 16 x 8 centred in 16 x 16: rows 4 to 11
    const LightImage tall = placePicture(wide.view(), fit);
    for (int y = 0; y < 16; ++y) ASSERT_EQ(dark(tall, 3, y), y >= 4 && y < 12) << y;
    SourcePicture dot(2, 2, kBlack);
    const LightImage centred = placePicture(dot.view(), {0, Flip::None, Placement::Center, 10, 6});
    EXPECT_TRUE(dark(centred, 4, 2));
    EXPECT_TRUE(dark(centred, 5, 3));
    EXPECT_EQ(darkCount(centred), 4);
    const LightImage stretched = placePicture(dot.view(), {0, Flip::None, Placement::Stretch, 5, 3});
    EXPECT_EQ(darkCount(stretched), 15);
}

// Scaling averages: a 168 x 96 picture of one-pixel stripes becomes a flat
// half grey, not every other stripe.
TEST(Place, StretchAveragesTheAreaEachPixelCovers) {
    SourcePicture p(168, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 168; x += 2) p.set(x, y);
    const LightImage light = placePicture(p.view(), {0, Flip::None, Placement::Stretch});
    for (double l : light) ASSERT_NEAR(l, 0.5, 1e-9);
    SourcePicture small(21, 12, kBlack);
    small.set(20, 11, kWhite);
    const LightImage up = placePicture(small.view(), {0, Flip::None, Placement::Stretch});
    EXPECT_EQ(darkCount(up), kCells - 16) << "one picture pixel covers 4 x 4 glass pixels";
}

// Shrinking a picture turned half round or flipped gives the turned small
// picture: each 2 x 2 block of the large one is one glass pixel.
TEST(Place, ShrunkTurnsAsTheUnscaledPicture) {
    SourcePicture small(84, 48), large(168, 96);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 84; ++x)
            if ((x * 5 + y * 3) % 7 < 3 || x == 2 * y) {
                small.set(x, y);
                for (int k = 0; k < 4; ++k) large.set(2 * x + k % 2, 2 * y + k / 2);
            }
    for (int rotate : {0, 180})
        for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical}) {
            const LightImage expected = placePicture(small.view(), {rotate, flip, Placement::Crop});
            const LightImage shrunk = placePicture(large.view(), {rotate, flip, Placement::Stretch});
            for (int i = 0; i < kCells; ++i)
                ASSERT_NEAR(shrunk[i], expected[i], 1e-9)
                    << "rotate " << rotate << " flip " << static_cast<int>(flip) << " at " << i;
        }
}

// The picture turned and flipped beforehand, pixel by pixel.
SourcePicture turnedCopy(const SourcePicture& p, int rotate, Flip flip) {
    const bool swap = rotate == 90 || rotate == 270;
    SourcePicture out(swap ? p.height : p.width, swap ? p.width : p.height);
    for (int v = 0; v < out.height; ++v)
        for (int u = 0; u < out.width; ++u) {
            int x = u, y = v;  // clockwise: the bottom left comes to the top left
            if (rotate == 90) x = v, y = p.height - 1 - u;
            if (rotate == 180) x = p.width - 1 - u, y = p.height - 1 - v;
            if (rotate == 270) x = p.width - 1 - v, y = u;
            const int fu = flip == Flip::Horizontal ? out.width - 1 - u : u;
            const int fv = flip == Flip::Vertical ? out.height - 1 - v : v;
            out.pixels[fv * out.width + fu] = p.pixels[y * p.width + x];
        }
    return out;
}

// Shrinking reads a turned picture in bands of rows and a row backwards
// where it can; the light is the same, to the bit, as from a copy turned
// beforehand and read straight.
TEST(Place, ShrinkingATurnedPictureEqualsShrinkingATurnedCopy) {
    SourcePicture p(301, 203);  // neither side a multiple of the band
    std::uint32_t seed = 12345;
    for (std::uint32_t& px : p.pixels) {
        seed = seed * 1103515245u + 12345u;
        px = 0xFF000000u | (seed >> 8);
    }
    for (int rotate : {0, 90, 180, 270})
        for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical})
            for (Placement placement : {Placement::Fit, Placement::Stretch}) {
                const SourcePicture copy = turnedCopy(p, rotate, flip);
                EXPECT_EQ(placePicture(p.view(), {rotate, flip, placement}),
                          placePicture(copy.view(), {0, Flip::None, placement}))
                    << "rotate " << rotate << " flip " << static_cast<int>(flip);
            }
}

TEST(Place, TransparentIsLightAndAnEmptyPictureAllLight) {
    SourcePicture p(5, 5, 0x00000000u);
    EXPECT_EQ(darkCount(placePicture(p.view(), {})), 0);
    EXPECT_EQ(darkCount(placePicture(ArgbView{}, {0, Flip::None, Placement::Fit})), 0);
}

}  // namespace
}  // namespace vitrolux
