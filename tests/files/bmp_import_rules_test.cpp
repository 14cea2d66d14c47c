// The Qt-free rules of the bitmap import: kind by extension, messages, the
// two-level switch and the copy into the grid.
#include <gtest/gtest.h>

#include "files/bitmap_to_grid.h"
#include "files/import_error_text.h"
#include "files/file_kind.h"
#include "case_name.h"

namespace vitrolux {
namespace {

// Each case is one path with the kind and extension it must give. The extension keeps the path's
// own case, while the kind ignores case.
struct BmpKindCase {
    const char* path;
    PictureKind kind;
    const char* extension;
};

void PrintTo(const BmpKindCase& c, std::ostream* os) { *os << c.path; }

class PictureKinds : public ::testing::TestWithParam<BmpKindCase> {};

TEST_P(PictureKinds, FollowTheExtensionWithoutRegardToCase) {
    EXPECT_EQ(pictureKindOf(GetParam().path), GetParam().kind);
    EXPECT_EQ(fileExtension(GetParam().path), GetParam().extension);
}

// Only the text after the last dot of the file's own name counts. So a.bmp.gz is a gz file, a dot
// in a folder name gives no extension, and a trailing dot gives an empty one. A hidden name such
// as .bmp still reads as a bitmap.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureKinds,
    ::testing::Values(BmpKindCase{"/p/a.bmp", PictureKind::Bitmap, "bmp"},
                      BmpKindCase{"/p/a.BmP", PictureKind::Bitmap, "BmP"},
                      BmpKindCase{"/p/a.ico", PictureKind::Icon, "ico"},
                      BmpKindCase{"/p/a.WMF", PictureKind::Metafile, "WMF"},
                      BmpKindCase{"/p/a.emf", PictureKind::Metafile, "emf"},
                      BmpKindCase{"/p/a.png", PictureKind::Unknown, "png"},
                      BmpKindCase{"/p/a.bmp.gz", PictureKind::Unknown, "gz"},
                      BmpKindCase{"/p/a.bmpx", PictureKind::Unknown, "bmpx"},
                      BmpKindCase{"/p.bmp/a", PictureKind::Unknown, ""},
                      BmpKindCase{"/p/a.", PictureKind::Unknown, ""},
                      BmpKindCase{"/p/.bmp", PictureKind::Bitmap, "bmp"}),
    ::vitrolux::testing::CaseName{});

TEST(ImportErrorText, TheFourMessages) {
    EXPECT_EQ(importErrorText(ImportError::CannotOpen, "/p/a.bmp", "bmp"),
              "Impossible d'ouvrir le fichier /p/a.bmp");
    EXPECT_EQ(importErrorText(ImportError::UnknownExtension, "/p/a.png", "png"),
              "Extension de fichier graphique inconnue (.png)");
    // With no extension the message still shows the dot, with nothing after it.
    EXPECT_EQ(importErrorText(ImportError::UnknownExtension, "/p/a", ""),
              "Extension de fichier graphique inconnue (.)");
    EXPECT_EQ(importErrorText(ImportError::BadBitmap, "/p/a.bmp", "bmp"), "Image bitmap incorrecte");
    EXPECT_EQ(importErrorText(ImportError::StreamRead, "/p/a.bmp", "bmp"),
              "Erreur de lecture du flux");
}

// Colours are 0xAARRGGBB, and an empty PixelColour is what a palette index with no colour gives.
struct ColourCase {
    const char* what;
    PixelColour colour;
    bool black;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.what; }

class TwoLevelRule : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TwoLevelRule, DarkBelowHalfLuminanceOverWhite) {
    EXPECT_EQ(becomesBlack(GetParam().colour), GetParam().black) << GetParam().what;
}

// Colours are taken over white before the half-luminance test. Black at alpha 0x40 leaves three
// quarters of the white showing and stays light, while at 0xC0 only a quarter shows and it turns
// dark. Grey 127 falls just below half and grey 128 reaches it. Pure blue is dark and yellow is
// light.
INSTANTIATE_TEST_SUITE_P(
    Colours, TwoLevelRule,
    ::testing::Values(ColourCase{"pure black", 0xFF000000u, true},
                      ColourCase{"pure white", 0xFFFFFFFFu, false},
                      ColourCase{"dark blue", 0xFF000080u, true},
                      ColourCase{"pure blue", 0xFF0000FFu, true},
                      ColourCase{"yellow", 0xFFFFFF00u, false},
                      ColourCase{"grey 127", 0xFF7F7F7Fu, true},
                      ColourCase{"grey 128", 0xFF808080u, false},
                      ColourCase{"silver", 0xFFC0C0C0u, false},
                      ColourCase{"transparent black", 0x00000000u, false},
                      ColourCase{"mostly transparent black", 0x40000000u, false},
                      ColourCase{"mostly opaque black", 0xC0000000u, true},
                      ColourCase{"no colour", std::nullopt, false}),
    ::vitrolux::testing::CaseName{});

TEST(GridFromBitmap, OnlyPureBlackIsDarkAndOutsideIsLight) {
    // A 40 x 20 bitmap: black on even columns, near-black on odd ones,
    // a palette index with no colour on row 5.
    int outside = 0;
    const PixelGrid grid = gridFromBitmap(40, 20, [&outside](int x, int y) -> PixelColour {
        // Counts any read outside 40 x 20, so the test can prove the copy stays inside the bitmap.
        if (x >= 40 || y >= 20) ++outside;
        if (y == 5) return std::nullopt;
        return x % 2 == 0 ? 0xFF000000u : 0xFF000001u;
    });
    EXPECT_EQ(outside, 0) << "read pixels outside the bitmap";
    // Cells beyond the bitmap stay light. Inside it, only the exact value 0xFF000000 gives a dark
    // cell, so the near-black odd columns and row 5's missing colours all stay light.
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int want = x < 40 && y < 20 && y != 5 && x % 2 == 0;
            ASSERT_EQ(grid[cellIndex(x, y)], want) << x << "," << y;
        }
}

TEST(GridFromBitmap, LargerBitmapGivesItsTopLeftCorner) {
    // Black exactly where x + y is a multiple of 3, on a 200 x 100 bitmap.
    const PixelGrid grid = gridFromBitmap(200, 100, [](int x, int y) -> PixelColour {
        // The grid is kColumns x kRows, so a 200 x 100 bitmap may only be read in that top-left
        // corner.
        if (x >= kColumns || y >= kRows) ADD_FAILURE() << "read past the corner";
        return (x + y) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    });
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(grid[cellIndex(x, y)], (x + y) % 3 == 0 ? 1 : 0) << x << "," << y;
}

// A 0 x 0 bitmap reads no pixel and leaves every cell light, even with a reader that always
// answers black.
TEST(GridFromBitmap, EmptyBitmapGivesALightGrid) {
    EXPECT_EQ(gridFromBitmap(0, 0, [](int, int) -> PixelColour { return 0xFF000000u; }),
              PixelGrid{});
}

}  // namespace
}  // namespace vitrolux
