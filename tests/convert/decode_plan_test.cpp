// The part of a picture that a decoder is asked for gives the glass the
// same pixels as the whole picture would, for every file orientation,
// rotation, flip and unscaled placement; big pictures are decoded scaled
// for fit and stretch.
#include <gtest/gtest.h>

#include <vector>

#include "convert/decode_plan.h"
#include "convert/placement.h"

namespace vitrolux {
namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    ArgbView view() const { return {width, height, pixels.data(), width}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Each pixel its own grey, so that any misplaced pixel shows.
Image numbered(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x * 37 + y * 101) % 256) * 0x010101u);
    return image;
}

Image turned(const Image& in, bool mirror, bool flip, int quarters) {
    Image out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            out.pixels[static_cast<std::size_t>(y * in.width + x)] =
                in.at(mirror ? in.width - 1 - x : x, flip ? in.height - 1 - y : y);
    for (int q = 0; q < quarters; ++q) {
        Image r{out.height, out.width, std::vector<std::uint32_t>(out.pixels.size())};
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                r.pixels[static_cast<std::size_t>(x * r.width + (out.height - 1 - y))] = out.at(x, y);
        out = r;
    }
    return out;
}

Image clipped(const Image& in, const PixelRect& r) {
    Image out{r.width, r.height, {}};
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) out.pixels.push_back(in.at(x, y));
    return out;
}

// What a reader with the file's orientation applied delivers.
Image oriented(const Image& file, const FileOrientation& o) {
    return o.rotate270 ? turned(file, false, false, 3) : turned(file, o.mirror, o.flip, o.rotate90 ? 1 : 0);
}

// The eight orientations a file can record.
const FileOrientation kEveryOrientation[] = {
    {}, {true, false, false, false}, {false, true, false, false}, {true, true, false, false},
    {false, false, true, false}, {true, false, true, false}, {false, true, true, false},
    {false, false, false, true},
};

TEST(DecodePlan, ClipGivesTheGlassOfTheWholePicture) {
    int clippedCases = 0;
    for (const auto& [w, h] : {std::pair{130, 77}, {91, 200}, {50, 30}, {85, 49}})
        for (const FileOrientation& o : kEveryOrientation)
            for (int rotate : {0, 90, 180, 270})
                for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical})
                    for (Placement placement : {Placement::Crop, Placement::Center}) {
                        const PlaceOptions place{rotate, flip, placement};
                        const Image file = numbered(w, h);
                        const DecodePlan plan = planDecode(w, h, o, place);
                        ASSERT_EQ(plan.width, plan.clip.width);
                        ASSERT_EQ(plan.height, plan.clip.height);
                        ASSERT_GE(plan.clip.x, 0);
                        ASSERT_GE(plan.clip.y, 0);
                        ASSERT_LE(plan.clip.x + plan.clip.width, w);
                        ASSERT_LE(plan.clip.y + plan.clip.height, h);
                        ASSERT_LE(static_cast<long>(plan.clip.width) * plan.clip.height, long{kColumns} * kRows);
                        if (plan.clip.width < w || plan.clip.height < h) ++clippedCases;
                        const Image whole = oriented(file, o);
                        const Image part = oriented(clipped(file, plan.clip), o);
                        ASSERT_EQ(placePicture(part.view(), place), placePicture(whole.view(), place))
                            << w << "x" << h << " rotate " << rotate << " placement "
                            << static_cast<int>(placement) << " orientation " << o.mirror << o.flip << o.rotate90
                            << o.rotate270;
                    }
    EXPECT_GT(clippedCases, 0);
}

// A part cut from the picture as the file stores it, then turned, is the
// part cut at orientedRect from the whole picture turned.
TEST(DecodePlan, OrientedRectFindsAPartInThePictureTurned) {
    const int w = 13, h = 7;
    const Image file = numbered(w, h);
    for (const FileOrientation& o : kEveryOrientation)
        for (const PixelRect& r : {PixelRect{0, 0, 2, 1}, PixelRect{3, 1, 5, 4}, PixelRect{9, 2, 4, 5},
                                   PixelRect{0, 0, w, h}}) {
            const Image part = oriented(clipped(file, r), o);
            const PixelRect at = orientedRect(w, h, o, r);
            ASSERT_EQ(at.width, part.width);
            ASSERT_EQ(at.height, part.height);
            EXPECT_EQ(clipped(oriented(file, o), at).pixels, part.pixels)
                << "rect " << r.x << "," << r.y << " orientation " << o.mirror << o.flip << o.rotate90 << o.rotate270;
        }
}

// Fit and stretch decode a big picture to one copy that every scaled
// placement, turn and mirror shares: its shorter side eight times the
// glass's 84 columns, the aspect kept; small ones whole.
TEST(DecodePlan, BigPicturesScaledForFitAndStretch) {
    const FileOrientation orientations[] = {{}, {false, false, true, false}, {false, false, false, true}};
    for (const FileOrientation& o : orientations)
        for (Placement placement : {Placement::Fit, Placement::Stretch})
            for (int rotate : {0, 90, 180, 270})
                for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical}) {
                    const DecodePlan plan = planDecode(8000, 6000, o, {rotate, flip, placement});
                    EXPECT_EQ(plan.clip, (PixelRect{0, 0, 8000, 6000}));
                    EXPECT_EQ(plan.width, 896);  // 8000 * 672 / 6000
                    EXPECT_EQ(plan.height, 672);
                }
    // Rounded up: 5000 * 672 / 2999 = 1120.37.
    const DecodePlan odd = planDecode(5000, 2999, {}, {0, Flip::None, Placement::Fit});
    EXPECT_EQ(odd.width, 1121);
    EXPECT_EQ(odd.height, 672);
    const DecodePlan tall = planDecode(1500, 4000, {}, {90, Flip::None, Placement::Stretch});
    EXPECT_EQ(tall.width, 672);
    EXPECT_EQ(tall.height, 1792);
    const DecodePlan small = planDecode(1024, 768, {}, {0, Flip::None, Placement::Fit});
    EXPECT_EQ(small.width, 1024);
    EXPECT_EQ(small.height, 768);
    // Big, but already narrow: no copy smaller than 672 on its short side.
    const DecodePlan strip = planDecode(20000, 600, {}, {0, Flip::None, Placement::Fit});
    EXPECT_EQ(strip.width, 20000);
    EXPECT_EQ(strip.height, 600);
}

}  // namespace
}  // namespace vitrolux
