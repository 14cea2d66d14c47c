// vitrolux convert: round trips through every text and raw form, the
// window's own files and import rule, errors, and a first try with no
// display that compiles the header into a C program.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_run.h"
#include "needs_tool.h"
#include "image/bitmap_import.h"
#include "files/bitmap_to_grid.h"
#include "files/picture_file.h"
#include "gif_builder.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

class Convert : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
    static PixelGrid pattern() {
        PixelGrid grid{};
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y) grid[cellIndex(x, y)] = ((x * 7 + y * 13) % 11 < 4) || x == y;
        return grid;
    }
    QTemporaryDir dir_;
};

// .ima -> .txt -> .h -> .bin -> .ima gives SAVE's own bytes back in every
// layout, and the listing made on the way is SAVE's listing. A header
// is read back in the layout it records; a .bin in the one --in-layout
// names.
TEST_F(Convert, RoundTripInEveryLayoutGivesSavesFilesBack) {
    const PixelGrid grid = pattern();
    ASSERT_EQ(savePictureFiles(path("saved.ima"), grid), 0);
    const std::string savedPicture = fileBytes(path("saved.ima"));
    const std::string savedListing = fileBytes(path("saved.txt"));
    ASSERT_EQ(savedPicture.size(), kPictureFileBytes);
    for (const char* layout : {"pcd8544", "vertical", "rows-msb", "rows-lsb"}) {
        SCOPED_TRACE(layout);
        const std::string l = std::string("-") + layout;
        ASSERT_EQ(runCommand({"convert", path("saved.ima"), path("r" + l + ".txt")}), 0);
        EXPECT_EQ(fileBytes(path("r" + l + ".txt")), savedListing);
        ASSERT_EQ(runCommand({"convert", path("r" + l + ".txt"), path("r" + l + ".h"), "--layout", layout}), 0);
        ASSERT_EQ(runCommand({"convert", path("r" + l + ".h"), path("r" + l + ".bin"), "--layout", layout}), 0);
        ASSERT_EQ(runCommand({"convert", path("r" + l + ".h"), path("r" + l + "-default.bin")}), 0);
        EXPECT_EQ(fileBytes(path("r" + l + "-default.bin")), fileBytes(path("r-pcd8544.bin")));
        EXPECT_EQ(fileBytes(path("r" + l + ".bin")).size(), std::string(layout).rfind("rows", 0) == 0 ? 528u : 504u);
        ASSERT_EQ(runCommand({"convert", path("r" + l + ".bin"), path("r" + l + ".ima"), "--in-layout", layout}), 0);
        EXPECT_EQ(fileBytes(path("r" + l + ".ima")), savedPicture);
    }
}

// A foreign array records no layout: --in-layout names it; without it
// 528 values are rows with the leftmost pixel in bit 7, as the web
// converters and Adafruit GFX write them, and any other count says which
// layout was assumed.
TEST_F(Convert, ForeignArrayIsReadInTheLayoutNamed) {
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    for (const char* layout : {"rows-msb", "rows-lsb"}) {
        SCOPED_TRACE(layout);
        ASSERT_EQ(runCommand({"convert", path("p.ima"), path("p.bin"), "--layout", layout}), 0);
        const std::string bin = fileBytes(path("p.bin"));
        std::string values;
        for (unsigned char b : bin) values += std::to_string(b) + ", ";
        writeFileBytes(path("foreign.h"), "static const unsigned char img[] = {" + values + "};\n");
        ASSERT_EQ(runCommand({"convert", path("foreign.h"), path("back.ima"), "--in-layout", layout}), 0);
        EXPECT_EQ(fileBytes(path("back.ima")), fileBytes(path("p.ima")));
    }
    // The last one, rows-lsb, read as rows-msb: each byte's pixels mirrored.
    ASSERT_EQ(runCommand({"convert", path("foreign.h"), path("guessed.ima")}), 0);
    PixelGrid guessed{};
    ASSERT_EQ(loadPictureFile(path("guessed.ima"), guessed), 0);
    const PixelGrid p = pattern();
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const int mirrored = x / 8 * 8 + 7 - x % 8;
            ASSERT_EQ(guessed[cellIndex(x, y)], mirrored < kColumns ? p[cellIndex(mirrored, y)] : 0) << x << "," << y;
        }
    writeFileBytes(path("odd.h"), "static const unsigned char img[] = {1, 2, 3};\n");
    const ProgramRun run = runProgram({"convert", QString::fromStdString(path("odd.h")),
                                       QString::fromStdString(path("other.ima"))});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("3 values where 504 are needed (pcd8544 layout; name the array's layout with "
                           "--in-layout)"),
              std::string::npos)
        << run.err;
}

// The values of the first array in a C text, as a compiler would take
// them (hex only: convert writes nothing else).
std::vector<unsigned> arrayValues(const std::string& text) {
    std::vector<unsigned> values;
    for (std::size_t at = text.find("0x", text.find("= {")); at != std::string::npos; at = text.find("0x", at + 2))
        values.push_back(static_cast<unsigned>(std::stoul(text.substr(at, 4), nullptr, 16)));
    return values;
}

// A sprite of any size in the layout asked for, its size in the header's
// first comment, read back into the picture's top left corner.
TEST_F(Convert, SpritesOfAnySize) {
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::white);
    icon.setPixel(3, 5, qRgb(0, 0, 0));
    icon.setPixel(15, 15, qRgb(0, 0, 0));
    ASSERT_TRUE(icon.save(QString::fromStdString(path("icon.png"))));
    ASSERT_EQ(runCommand({"convert", path("icon.png"), path("icon.h"), "--size", "16x16", "--layout", "adafruit-gfx"}), 0);
    const std::string text = fileBytes(path("icon.h"));
    EXPECT_EQ(text.substr(0, text.find('\n')), "/* icon: 16 x 16 pixels, 1 = dark, 32 bytes, layout rows-msb:");
    EXPECT_NE(text.find("const uint8_t icon[32] = {"), std::string::npos);
    // Two bytes a row, leftmost pixel in bit 7: (3, 5) is byte 10 bit 4,
    // (15, 15) byte 31 bit 0.
    std::vector<unsigned> expected(32, 0);
    expected[10] = 0x10;
    expected[31] = 0x01;
    EXPECT_EQ(arrayValues(text), expected);
    ASSERT_EQ(runCommand({"convert", path("icon.h"), path("icon.ima")}), 0);
    PixelGrid back{};
    ASSERT_EQ(loadPictureFile(path("icon.ima"), back), 0);
    PixelGrid dots{};
    dots[cellIndex(3, 5)] = 1;
    dots[cellIndex(15, 15)] = 1;
    EXPECT_EQ(back, dots);

    // Fitted into the sprite's box, not the glass: a black 32 x 16 fills
    // a 16 x 8 frame, one tile of u8x8 being 8 columns of 0xFF.
    QImage black(32, 16, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(QString::fromStdString(path("black.png"))));
    ASSERT_EQ(runCommand({"convert", path("black.png"), path("tiles.bin"), "--fit", "--size", "16x8", "--layout",
                          "u8x8-tiles"}),
              0);
    EXPECT_EQ(fileBytes(path("tiles.bin")), std::string(16, '\xFF'));
}

// A glyph sheet cut into cells: each cell one frame of the cell's size,
// left to right then down, in every layout; the size recorded and read
// back. Each cell of the 12 x 16 sheet holds one dark pixel of its own.
TEST_F(Convert, GlyphSheetCutIntoCells) {
    const std::pair<int, int> dots[] = {{1, 2}, {5, 7}, {0, 0}, {3, 4}};  // in cells 0..3
    QImage sheet(12, 16, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    for (int cell = 0; cell < 4; ++cell)
        sheet.setPixel(cell % 2 * 6 + dots[cell].first, cell / 2 * 8 + dots[cell].second, qRgb(0, 0, 0));
    ASSERT_TRUE(sheet.save(QString::fromStdString(path("sheet.png"))));

    // Where pixel (x, y) of a 6 x 8 frame goes: byte and bit, after the
    // layouts' descriptions (one bank of 8 rows; rows of one byte; one
    // u8x8 tile of 8 columns).
    struct LayoutCase {
        const char* name;
        std::size_t frameBytes;
        std::function<std::pair<std::size_t, int>(int, int)> at;
    };
    const LayoutCase layouts[] = {
        {"pcd8544", 6, [](int x, int y) { return std::pair{static_cast<std::size_t>(x), y}; }},
        {"vertical", 6, [](int x, int y) { return std::pair{static_cast<std::size_t>(x), y}; }},
        {"rows-msb", 8, [](int x, int y) { return std::pair{static_cast<std::size_t>(y), 7 - x}; }},
        {"rows-lsb", 8, [](int x, int y) { return std::pair{static_cast<std::size_t>(y), x}; }},
        {"u8x8-tiles", 8, [](int x, int y) { return std::pair{static_cast<std::size_t>(x), y}; }},
    };
    for (const LayoutCase& l : layouts) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(runCommand({"convert", path("sheet.png"), path("font.h"), "--tile", "6x8", "--layout", l.name}), 0);
        const std::string text = fileBytes(path("font.h"));
        EXPECT_EQ(text.substr(0, text.find(',')), "/* font: 4 frames");
        EXPECT_NE(text.find("6 x 8 pixels"), std::string::npos) << text;
        EXPECT_NE(text.find("const uint8_t font[4][" + std::to_string(l.frameBytes) + "] = {"), std::string::npos)
            << text;
        std::vector<unsigned> expected(4 * l.frameBytes, 0);
        for (std::size_t cell = 0; cell < 4; ++cell) {
            const auto [index, bit] = l.at(dots[cell].first, dots[cell].second);
            expected[cell * l.frameBytes + index] = 1u << bit;
        }
        EXPECT_EQ(arrayValues(text), expected);
        // Raw frames one after another, the same bytes.
        ASSERT_EQ(runCommand({"convert", path("sheet.png"), path("font.bin"), "--tile", "6x8", "--layout", l.name}),
                  0);
        const std::string raw = fileBytes(path("font.bin"));
        const auto* rawBytes = reinterpret_cast<const unsigned char*>(raw.data());
        EXPECT_EQ(std::vector<unsigned>(rawBytes, rawBytes + raw.size()), expected);
        // Read back: the header's first frame in the picture's top left.
        ASSERT_EQ(runCommand({"convert", path("font.h"), path("first.ima")}), 0);
        PixelGrid back{};
        ASSERT_EQ(loadPictureFile(path("first.ima"), back), 0);
        PixelGrid first{};
        first[cellIndex(1, 2)] = 1;
        EXPECT_EQ(back, first);
    }
    // Tone applies cell by cell: inverted, each 6 x 8 cell is dark but for
    // its dot, and nothing of the glass around it enters the frame.
    ASSERT_EQ(runCommand({"convert", path("sheet.png"), path("inv.bin"), "--tile", "6x8", "--layout", "rows-msb",
                          "--invert"}),
              0);
    const std::string inverted = fileBytes(path("inv.bin"));
    ASSERT_EQ(inverted.size(), 32u);
    EXPECT_EQ(static_cast<unsigned char>(inverted[8 + 7]), 0xFCu & ~(1u << 2)) << "cell 1, row 7: dot at x 5";
    EXPECT_EQ(static_cast<unsigned char>(inverted[8 + 6]), 0xFCu);

}

// A foreign array, without the comment that convert writes, is read in
// the likeliest common shape its length fits, or in the layout named.
TEST_F(Convert, ForeignArraysKnownByTheirLength) {
    // 16 x 16 in rows: (3, 5) is byte 10 bit 4, (15, 15) byte 31 bit 0.
    std::string values;
    for (int i = 0; i < 32; ++i) values += i == 10 ? "0x10, " : i == 31 ? "0x01, " : "0, ";
    writeFileBytes(path("sprite.h"), "static const uint8_t sprite[] = {" + values + "};\n");
    struct Case {
        std::vector<std::string> options;
        std::vector<std::pair<int, int>> dark;
    };
    const Case cases[] = {
        {{}, {{3, 5}, {15, 15}}},
        {{"--in-layout", "rows-lsb"}, {{4, 5}, {8, 15}}},
        {{"--in-layout", "vertical"}, {{5, 4}, {15, 8}}},  // byte 10: column 5 bank 0
        {{"--in-layout", "u8x8-tiles"}, {{10, 4}, {15, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "default" : c.options[1]);
        std::vector<std::string> args{"convert", path("sprite.h"), path("sprite.ima")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(runCommand(args), 0);
        PixelGrid read{}, expected{};
        ASSERT_EQ(loadPictureFile(path("sprite.ima"), read), 0);
        for (const auto& [x, y] : c.dark) expected[cellIndex(x, y)] = 1;
        EXPECT_EQ(read, expected);
    }
    // Raw bytes too: 8 bytes are an 8 x 8 tile.
    writeFileBytes(path("tile.bin"), std::string("\x80\0\0\0\0\0\0\x01", 8));
    ASSERT_EQ(runCommand({"convert", path("tile.bin"), path("tile.ima")}), 0);
    PixelGrid tile{}, expected{};
    ASSERT_EQ(loadPictureFile(path("tile.ima"), tile), 0);
    expected[cellIndex(0, 0)] = 1;
    expected[cellIndex(7, 7)] = 1;
    EXPECT_EQ(tile, expected);
}

// Several inputs, or an animated GIF's frames, make one array of frames
// (or raw frames one after another), read back frame by frame.
TEST_F(Convert, SeveralInputsMakeOneArrayOfFrames) {
    PixelGrid a{}, b{}, c{};
    a[cellIndex(1, 1)] = 1;
    b[cellIndex(2, 2)] = 1;
    c[cellIndex(3, 3)] = 1;
    ASSERT_EQ(savePictureFiles(path("a.ima"), a), 0);
    ASSERT_EQ(savePictureFiles(path("b.ima"), b), 0);
    ASSERT_EQ(savePictureFiles(path("c.ima"), c), 0);
    ASSERT_EQ(runCommand({"convert", path("a.ima"), path("b.ima"), path("c.ima"), path("frames.h")}), 0);
    const std::string text = fileBytes(path("frames.h"));
    EXPECT_NE(text.find("const uint8_t frames[3][504] = {\n    {\n"), std::string::npos) << text;
    const std::vector<unsigned> values = arrayValues(text);
    ASSERT_EQ(values.size(), 3u * 504);
    // pcd8544: pixel (x, y) is byte y / 8 * 84 + x, bit y % 8.
    EXPECT_EQ(values[1], 0x02u);
    EXPECT_EQ(values[504 + 2], 0x04u);
    EXPECT_EQ(values[1008 + 3], 0x08u);
    ASSERT_EQ(runCommand({"convert", path("frames.h"), path("first.ima")}), 0);
    EXPECT_EQ(fileBytes(path("first.ima")), fileBytes(path("a.ima")));

    ASSERT_EQ(runCommand({"convert", path("a.ima"), path("c.ima"), path("two.bin")}), 0);
    ASSERT_EQ(runCommand({"convert", path("a.ima"), path("a.bin")}), 0);
    ASSERT_EQ(runCommand({"convert", path("c.ima"), path("c.bin")}), 0);
    EXPECT_EQ(fileBytes(path("two.bin")), fileBytes(path("a.bin")) + fileBytes(path("c.bin")));

    writeFileBytes(path("anim.gif"), animatedGif({{a, 5}, {b, 5}}));
    ASSERT_EQ(runCommand({"convert", path("anim.gif"), path("anim.h")}), 0);
    EXPECT_NE(fileBytes(path("anim.h")).find("const uint8_t anim[2][504] = {"), std::string::npos);
}

// A picture of one bit a pixel is taken as it is, whatever its size and
// whichever reader decodes it: dark blue is no black, so no cell is dark.
TEST_F(Convert, OneBitPicturesKeepTheirRuleAtEverySize) {
    for (const QSize size : {QSize(84, 48), QSize(85, 48), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        QImage mono(size, QImage::Format_Mono);
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 139)});
        mono.fill(1);
        ASSERT_TRUE(mono.save(QString::fromStdString(path("blue.png"))));
        ASSERT_EQ(QImageReader(QString::fromStdString(path("blue.png"))).imageFormat(), QImage::Format_Mono);
        ASSERT_EQ(runCommand({"convert", path("blue.png"), path("blue.ima")}), 0);
        PixelGrid grid{};
        ASSERT_EQ(loadPictureFile(path("blue.ima"), grid), 0);
        EXPECT_EQ(grid, PixelGrid{});
    }
}

// A picture that another program cuts while convert reads it ends in one
// line and exit code 2 (or a picture, when the cut came too late), never
// in a signal: the file is read, not mapped.
TEST_F(Convert, AFileCutWhileReadNeverEndsInASignal) {
    QImage noise(2400, 1600, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
    ASSERT_TRUE(noise.save(QString::fromStdString(path("whole.png"))));
    const std::string whole = fileBytes(path("whole.png"));
    for (const int delayMs : {0, 5, 20, 40, 80}) {
        SCOPED_TRACE(delayMs);
        writeFileBytes(path("cut.png"), whole);
        QProcess run;
        run.start(VITROLUX_PROGRAM, {"convert", QString::fromStdString(path("cut.png")),
                                     QString::fromStdString(path("cut.ima")), "--fit"});
        ASSERT_TRUE(run.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delayMs));
        ASSERT_EQ(::truncate(path("cut.png").c_str(), static_cast<off_t>(whole.size() / 3)), 0);
        ASSERT_TRUE(run.waitForFinished(20000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "signal " << run.exitCode();
        const std::string err = run.readAllStandardError().toStdString();
        EXPECT_TRUE(run.exitCode() == 0 || run.exitCode() == 2) << err;
        if (run.exitCode() == 2) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("cut.png: "), std::string::npos) << err;
        }
    }
}

// PBM, XBM and PNG written here read back as images to the same picture.
TEST_F(Convert, BitmapFormatsReadBackToThePicture) {
    ASSERT_EQ(savePictureFiles(path("saved.ima"), pattern()), 0);
    for (const char* format : {"pbm", "xbm", "png"}) {
        SCOPED_TRACE(format);
        const std::string written = path(std::string("w.") + format);
        ASSERT_EQ(runCommand({"convert", path("saved.ima"), written}), 0);
        ASSERT_EQ(runCommand({"convert", written, path("back.ima")}), 0);
        EXPECT_EQ(fileBytes(path("back.ima")), fileBytes(path("saved.ima")));
    }
}

// An image becomes pixels by the window's import rule: over white by
// alpha, dark below half luminance, its top left 84 x 48, light outside.
TEST_F(Convert, ImagesFollowTheWindowsImportRule) {
    QImage image(60, 70, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 37) % 256, (y * 53) % 256, (x * y) % 256, (x * 11 + y * 5) % 256));
    ASSERT_TRUE(image.save(QString::fromStdString(path("colours.png"))));
    ASSERT_EQ(runCommand({"convert", path("colours.png"), path("colours.ima")}), 0);
    PixelGrid grid{};
    ASSERT_EQ(loadPictureFile(path("colours.ima"), grid), 0);
    int dark = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const bool expected = x < 60 && becomesBlack(image.pixel(x, y));
            ASSERT_EQ(grid[cellIndex(x, y)], expected ? 1 : 0) << x << "," << y;
            dark += expected;
        }
    EXPECT_GT(dark, 100);

    // The same opaque picture as BMP and as PNG gives the window's import.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(opaque.save(QString::fromStdString(path("opaque.bmp"))));
    ASSERT_TRUE(opaque.save(QString::fromStdString(path("opaque.png"))));
    ASSERT_EQ(runCommand({"convert", path("opaque.bmp"), path("bmp.ima")}), 0);
    ASSERT_EQ(runCommand({"convert", path("opaque.png"), path("png.ima")}), 0);
    PixelGrid window = importPictureFile(QString::fromStdString(path("opaque.bmp"))).grid;
    EXPECT_EQ(fileBytes(path("bmp.ima")), fileBytes(path("png.ima")));
    EXPECT_EQ(fileBytes(path("bmp.ima")),
              std::string(reinterpret_cast<const char*>(pictureFileBytes(window).data()), kPictureFileBytes));
}

// A name's bytes go to the system as they are: one in Latin-1 (not UTF-8)
// reads as a BMP as it does as a PNG.
TEST_F(Convert, FileNamesInAnyEncoding) {
    QImage image(84, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(5, 6, qRgb(0, 0, 0));
    for (const char* format : {"bmp", "png"}) {
        SCOPED_TRACE(format);
        const std::string latin1 = path(std::string("caf\xe9.") + format);
        ASSERT_TRUE(image.save(QString::fromStdString(path(std::string("utf8.") + format))));
        std::rename(path(std::string("utf8.") + format).c_str(), latin1.c_str());
        ASSERT_EQ(runCommand({"convert", latin1, path("out.ima")}), 0);
        PixelGrid grid{};
        ASSERT_EQ(loadPictureFile(path("out.ima"), grid), 0);
        PixelGrid expected{};
        expected[cellIndex(5, 6)] = 1;
        EXPECT_EQ(grid, expected);
    }
}

TEST_F(Convert, OptionsPlaceAndDitherInsteadOfTheImportRule) {
    QImage grey(168, 96, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(QString::fromStdString(path("grey.png"))));
    ASSERT_EQ(runCommand({"convert", path("grey.png"), "-", "--to", "ascii"}), 0);
    ASSERT_EQ(runCommand({"convert", path("grey.png"), path("plain.pbm")}), 0);
    ASSERT_EQ(runCommand({"convert", path("grey.png"), path("bayer.pbm"), "--fit", "--dither", "bayer4"}), 0);
    const std::string plain = fileBytes(path("plain.pbm"));
    const std::string bayer = fileBytes(path("bayer.pbm"));
    ASSERT_EQ(plain.size(), 9u + 528);
    ASSERT_EQ(bayer.size(), 9u + 528);
    EXPECT_EQ(plain.substr(9), std::string(528, '\0')) << "grey 128 is light by the import rule";
    // The checkerboard, leftmost pixel in bit 7: 0x55 on even rows.
    EXPECT_EQ(static_cast<unsigned char>(bayer[9]), 0x55);
    EXPECT_EQ(static_cast<unsigned char>(bayer[9 + 11]), 0xAA);
}

// A bitmap larger than the glass, scaled: all of it counts, not only the
// corner that the window imports.
TEST_F(Convert, LargeBitmapScaledWhole) {
    QImage image(336, 192, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(168, 96, 168, 96, Qt::black);  // bottom right quarter
    ASSERT_TRUE(image.save(QString::fromStdString(path("large.bmp"))));
    for (const char* placement : {"--fit", "--stretch"}) {
        ASSERT_EQ(runCommand({"convert", path("large.bmp"), path("large.pbm"), placement}), 0);
        const std::string pbm = fileBytes(path("large.pbm")).substr(9);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                ASSERT_EQ((pbm[y * 11 + x / 8] >> (7 - x % 8)) & 1, x >= 42 && y >= 24 ? 1 : 0)
                    << placement << " " << x << "," << y;
    }
}

TEST_F(Convert, PngAtAScaleAndAsTheGlass) {
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    ASSERT_EQ(runCommand({"convert", path("p.ima"), path("p.png"), "--scale", "3"}), 0);
    ASSERT_EQ(runCommand({"convert", path("p.ima"), path("g.png"), "--glass"}), 0);
    const QImage plain(QString::fromStdString(path("p.png")));
    const QImage glass(QString::fromStdString(path("g.png")));
    ASSERT_EQ(plain.size(), QSize(84 * 3, 48 * 3));  // at scale 3
    ASSERT_EQ(glass.size(), QSize(84, 48));
    const PixelGrid grid = pattern();
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const bool dark = grid[cellIndex(x, y)] != 0;
            ASSERT_EQ(plain.pixel(3 * x + 2, 3 * y + 1), dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            ASSERT_EQ(qGray(glass.pixel(x, y)) < 100, dark) << x << "," << y;
        }
}

struct ErrorCase {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the test's folder
    const char* output;             // must not exist afterwards (empty: none to check)
    const char* messagePart;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class ConvertError : public Convert, public ::testing::WithParamInterface<ErrorCase> {};

// Exit code 2, one line on standard error, and no output file.
TEST_P(ConvertError, OneLineExit2AndNoOutput) {
    const ErrorCase& c = GetParam();
    std::string values503, values505;
    for (int i = 0; i < 505; ++i) (i < 503 ? values503 : values505) += "0x01,";
    writeFileBytes(path("short.h"), "const uint8_t a[] = {" + values503 + "};");
    writeFileBytes(path("long.h"), "const uint8_t a[] = {" + values503 + values505 + "};");
    writeFileBytes(path("garbage.png"), "not a png at all");
    writeFileBytes(path("picture.xyz"), "?");
    // A PNG cut in the middle of its data: libpng's own line is folded in.
    QImage ramp(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) ramp.setPixel(x, y, qRgb((x * y) % 256, x, y));
    ASSERT_TRUE(ramp.save(QString::fromStdString(path("whole.png"))));
    const std::string whole = fileBytes(path("whole.png"));
    writeFileBytes(path("cut.png"), whole.substr(0, whole.size() / 2));
    writeFileBytes(path("short.ima"), std::string(100, '\0'));
    writeFileBytes(path("bad.bmp"), "BM" + std::string(60, '\x7f'));
    writeFileBytes(path("huge.ppm"), "P6\n20000 20000\n255\nabc");  // says it is huge, holds nothing
    ASSERT_EQ(savePictureFiles(path("ok.ima"), pattern()), 0);
    QDir(dir_.path()).mkdir("folder.png");
    ASSERT_EQ(::mkfifo(path("pipe.png").c_str(), 0600), 0);
    QStringList args;
    for (const std::string& a : c.args)
        args << QString::fromStdString(a[0] == '@' ? path(a.substr(1)) : a);
    const ProgramRun run = runProgram(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    if (*c.output != '\0') {
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path(c.output))));
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"), QStringList())
        << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ConvertError,
    ::testing::Values(
        ErrorCase{"missing file", {"convert", "@nothing.png", "@out.h"}, "out.h", "No such file"},
        ErrorCase{"folder", {"convert", "@folder.png", "@out.h"}, "out.h", "folder.png"},
        ErrorCase{"not a picture", {"convert", "@garbage.png", "@out.h"}, "out.h", "garbage.png"},
        ErrorCase{"unknown input extension", {"convert", "@picture.xyz", "@out.h"}, "out.h", "unknown extension .xyz"},
        ErrorCase{"unknown output extension", {"convert", "@ok.ima", "@out.xyz"}, "out.xyz", "unknown extension"},
        ErrorCase{"503 values", {"convert", "@short.h", "@out.bin"}, "out.bin", "503 values where 504"},
        ErrorCase{"505 values", {"convert", "@long.h", "@out.bin"}, "out.bin", "505 values where 504"},
        ErrorCase{"rotate 45", {"convert", "@ok.ima", "@out.h", "--rotate", "45"}, "out.h", "--rotate"},
        ErrorCase{"two inputs to a PNG", {"convert", "@ok.ima", "@ok.ima", "@out.png"}, "out.png", "several INPUTs make frames, which only .h, .c and .bin hold; OUTPUT is a PNG"},
        ErrorCase{"no output", {"convert", "@ok.ima"}, "", "convert takes INPUT and OUTPUT, 1 file given"},
        ErrorCase{"size too wide", {"convert", "@ok.ima", "@out.h", "--size", "85x8"}, "out.h", "--size: 85x8 is not WxH from 1x1 to 84x48"},
        ErrorCase{"tile too wide", {"convert", "@whole.png", "@out.h", "--tile", "85x8"}, "out.h", "--tile: 85x8 is not WxH from 1x1 to 84x48"},
        ErrorCase{"tile to a PNG", {"convert", "@whole.png", "@out.png", "--tile", "8x8"}, "out.png", "--tile does not apply to a PNG output"},
        ErrorCase{"tile not whole cells", {"convert", "@whole.png", "@out.h", "--tile", "6x8"}, "out.h", "whole.png: 200 x 200 pixels are not whole 6x8 cells: 2 left over across, 0 down"},
        ErrorCase{"tile of a picture file", {"convert", "@ok.ima", "@out.h", "--tile", "8x8"}, "out.h", "--tile does not apply to INPUT"},
        ErrorCase{"tile and size", {"convert", "@whole.png", "@out.h", "--tile", "8x8", "--size", "8x8"}, "out.h", "--size excludes --tile"},
        ErrorCase{"size to a PNG", {"convert", "@ok.ima", "@out.png", "--size", "8x8"}, "out.png", "--size does not apply to a PNG output"},
        ErrorCase{"bad name", {"convert", "@ok.ima", "@out.h", "--name", "1x"}, "out.h", "--name"},
        ErrorCase{"unknown option", {"convert", "@ok.ima", "@out.h", "--bogus"}, "out.h", "unknown option: --bogus"},
        ErrorCase{"PPM too large", {"convert", "@huge.ppm", "@out.h", "--fit"}, "out.h", "huge.ppm: too large to decode: 20000 x 20000 pixels take 1525 MB, more than the 128 MB limit"},
        ErrorCase{"short picture file in English", {"convert", "@short.ima", "@out.h"}, "out.h", "short.ima: shorter than a picture file (16128 bytes)"},
        ErrorCase{"bad bitmap in English", {"convert", "@bad.bmp", "@out.h"}, "out.h", "bad.bmp: not a valid bitmap"},
        ErrorCase{"cut PNG", {"convert", "@cut.png", "@out.h", "--fit"}, "out.h", "cut.png: not a picture: Unable to read image data (Read Error)"},
        ErrorCase{"no such folder", {"convert", "@ok.ima", "@none/out.h"}, "none/out.h", "none/out.h: no such folder"},
        ErrorCase{"output is a folder", {"convert", "@ok.ima", "@folder.png"}, "", "folder.png: is a folder"},
        ErrorCase{"device node", {"convert", "@ok.ima", "/dev/full", "--to", "c"}, "", "/dev/full: not a regular file"},
        ErrorCase{"threshold as written", {"convert", "@whole.png", "@out.h", "--threshold", "150"}, "out.h", "--threshold: 150 is not in range 0 to 100;"},
        ErrorCase{"name a keyword", {"convert", "@ok.ima", "@out.h", "--name", "int"}, "out.h", "--name: 'int' is a C or C++ keyword"},
        ErrorCase{"progmem to pbm", {"convert", "@ok.ima", "@out.pbm", "--progmem"}, "out.pbm", "--progmem does not apply to a PBM output; only to .h, .c and .xbm"},
        ErrorCase{"scale to a header", {"convert", "@ok.ima", "@out.h", "--scale", "2"}, "out.h", "--scale does not apply to a C array (.h, .c) output; only to .png"},
        ErrorCase{"glass to a header", {"convert", "@ok.ima", "@out.h", "--glass"}, "out.h", "--glass does not apply to a C array"},
        ErrorCase{"layout to png", {"convert", "@ok.ima", "@out.png", "--layout", "vertical"}, "out.png", "--layout does not apply to a PNG output"},
        ErrorCase{"dither a picture file", {"convert", "@ok.ima", "@out.h", "--dither", "floyd"}, "out.h", "--dither does not apply to INPUT"},
        ErrorCase{"named pipe", {"convert", "@pipe.png", "@out.h"}, "out.h", "pipe.png: is a named pipe (FIFO), not a regular file"},
        ErrorCase{"device", {"convert", "/dev/zero", "@out.h", "--from", "png"}, "out.h", "/dev/zero: is a device, not a regular file"},
        ErrorCase{"control characters escaped", {"convert", "@a\x1b[2Jb\nc.png", "@out.h"}, "out.h", "a\\x1B[2Jb\\x0Ac.png: No such file"},
        ErrorCase{"in-layout of an image", {"convert", "@whole.png", "@out.h", "--in-layout", "vertical"}, "out.h", "--in-layout does not apply to INPUT"}),
    ::vitrolux::testing::CaseName{});

// A file-size limit (ulimit -f) is a write that fails, not a killed
// program.
TEST_F(Convert, FileSizeLimitIsFileTooLarge) {
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    const ProgramRun run = runProgram(
        {"-c", "ulimit -f 1 && exec \"$0\" convert \"$1\" \"$2\"", VITROLUX_PROGRAM,
         QString::fromStdString(path("p.ima")), QString::fromStdString(path("big.txt"))},
        {}, "/bin/sh");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "vitrolux convert: " + path("big.txt") + ": file too large\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("big.txt"))));
}

// A JPEG cut short still decodes (its missing rows grey); libjpeg's
// warning about it stays off standard error.
TEST_F(Convert, CutJpegConvertsWithoutQtsWarning) {
    QImage photo(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    ASSERT_TRUE(photo.save(QString::fromStdString(path("whole.jpg")), "jpg"));
    const std::string whole = fileBytes(path("whole.jpg"));
    writeFileBytes(path("cut.jpg"), whole.substr(0, whole.size() * 2 / 3));
    const ProgramRun run = runProgram({"convert", QString::fromStdString(path("cut.jpg")),
                                       QString::fromStdString(path("cut.h")), "--fit"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

// A phone photo stored on its side with EXIF orientation 6 (turn 90
// degrees clockwise) comes out upright, for the crop that decodes only
// the corner and for fit.
TEST_F(Convert, ExifOrientationTurnsThePhotoUpright) {
    QImage stored(96, 64, QImage::Format_RGB32);
    stored.fill(Qt::white);
    QPainter(&stored).fillRect(0, 0, 20, 64, Qt::black);  // upright: the top 20 rows
    ASSERT_TRUE(stored.save(QString::fromStdString(path("plain.jpg")), "jpg"));
    // Qt writes no EXIF: an APP1 segment with orientation 6, after JFIF's APP0.
    std::string jpeg = fileBytes(path("plain.jpg"));
    ASSERT_EQ(jpeg.substr(0, 4), "\xFF\xD8\xFF\xE0");
    const std::size_t afterApp0 = 4 + (static_cast<unsigned char>(jpeg[4]) << 8 | static_cast<unsigned char>(jpeg[5]));
    const std::string exif("\xFF\xE1\x00\x22"
                           "Exif\0\0"
                           "MM\x00\x2A\x00\x00\x00\x08"
                           "\x00\x01"
                           "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                           "\x00\x00\x00\x00",
                           36);
    jpeg.insert(afterApp0, exif);
    writeFileBytes(path("side.jpg"), jpeg);
    ASSERT_EQ(QImageReader(QString::fromStdString(path("side.jpg"))).transformation(),
              QImageIOHandler::TransformationRotate90)
        << "the file carries the orientation";
    for (const char* placement : {"--crop", "--center"}) {
        SCOPED_TRACE(placement);
        ASSERT_EQ(runCommand({"convert", path("side.jpg"), path("up.ima"), placement, "--threshold", "50"}), 0);
        PixelGrid grid{};
        ASSERT_EQ(loadPictureFile(path("up.ima"), grid), 0);
        // Upright the photo is 64 x 96: crop shows its top 48 rows from
        // the left edge; center its middle rows, all light.
        const bool crop = std::string(placement) == "--crop";
        for (int y = 0; y < kRows; ++y) {
            EXPECT_EQ(grid[cellIndex(10, y)] != 0, crop && y < 20) << "row " << y;
            EXPECT_EQ(grid[cellIndex(70, y)], 0) << "right of the photo, row " << y;
        }
    }
}

// '-' reads standard input, a pipe here: an image by its content, or the
// kind --from names.
TEST_F(Convert, StandardInputAsInput) {
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    ASSERT_EQ(runCommand({"convert", path("p.ima"), path("p.png")}), 0);
    ASSERT_EQ(runCommand({"convert", path("p.ima"), path("p.txt")}), 0);
    struct Case {
        const char* file;
        QStringList options;
    };
    for (const Case& c : {Case{"p.png", {}}, Case{"p.txt", {"--from", "txt"}}, Case{"p.ima", {"--from", "ima"}}}) {
        SCOPED_TRACE(c.file);
        QFile::remove(QString::fromStdString(path("back.ima")));
        const ProgramRun run = runProgram(QStringList{"convert", "-", QString::fromStdString(path("back.ima"))} + c.options,
                                          {}, VITROLUX_PROGRAM, QByteArray::fromStdString(fileBytes(path(c.file))));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileBytes(path("back.ima")), fileBytes(path("p.ima")));
    }
    const ProgramRun garbage = runProgram({"convert", "-", QString::fromStdString(path("g.h"))}, {}, VITROLUX_PROGRAM,
                                          "not a picture");
    EXPECT_EQ(garbage.exitCode, 2);
    EXPECT_EQ(garbage.err.rfind("vitrolux convert: standard input: not a picture", 0), 0u) << garbage.err;
}

// --progmem holds for XBM too, which Qt still reads back.
TEST_F(Convert, XbmKeptInFlash) {
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    ASSERT_EQ(runCommand({"convert", path("p.ima"), path("p.xbm"), "--progmem"}), 0);
    EXPECT_NE(fileBytes(path("p.xbm")).find("static const unsigned char p_bits[] PROGMEM = {"), std::string::npos);
    ASSERT_EQ(runCommand({"convert", path("p.xbm"), path("back.ima")}), 0);
    EXPECT_EQ(fileBytes(path("back.ima")), fileBytes(path("p.ima")));
}

// A new user with no display: a PNG logo to a header, compiled into a C
// program that prints the bytes, which match the .bin of the same logo.
// The widget library is never loaded.
TEST_F(Convert, HeaderCompilesToTheBinsBytesWithNoDisplay) {
    VITROLUX_NEED_TOOL("cc");
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setBrush(Qt::black);
        p.drawEllipse(10, 5, 50, 50);
        p.fillRect(70, 10, 40, 8, QColor(40, 40, 200));
    }
    ASSERT_TRUE(logo.save(QString::fromStdString(path("logo.png"))));
    const ProgramRun header = runProgram({"convert", QString::fromStdString(path("logo.png")),
                                          QString::fromStdString(path("logo.h")), "--fit",
                                          "--dither", "floyd"});
    ASSERT_EQ(header.exitCode, 0) << header.err;
    ASSERT_EQ(runProgram({"convert", QString::fromStdString(path("logo.png")),
                          QString::fromStdString(path("logo.bin")), "--fit", "--dither", "floyd"})
                  .exitCode,
              0);
    writeFileBytes(path("main.c"),
                   "#include <stdio.h>\n#include \"logo.h\"\n"
                   "int main(void) { fwrite(logo, 1, sizeof logo, stdout); return 0; }\n");
    const std::string build = "cd '" + dir_.path().toStdString() +
                              "' && cc -std=c99 -Wall -Werror -o show main.c && ./show > shown.bin";
    ASSERT_EQ(std::system(build.c_str()), 0);
    const std::string bin = fileBytes(path("logo.bin"));
    EXPECT_EQ(bin.size(), 504u);
    EXPECT_EQ(fileBytes(path("shown.bin")), bin);
    EXPECT_NE(bin, std::string(504, '\0'));
}

// Outputs named by C keywords, `main`, a leading digit or a non-ASCII
// letter give headers that gcc and g++ compile without a word, twice in
// one program (C) and beside a main of their own.
TEST_F(Convert, EveryOutputNameCompilesInCAndCpp) {
    VITROLUX_NEED_TOOL("cc");
    VITROLUX_NEED_TOOL("c++");
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    std::string includes;
    for (const char* name : {"int.h", "const.h", "main.h", "class.h", "\xc3\xa9" "clair.h", "3d-logo.h",
                             "uint8_t.h", "_Bool.h", "new.h"}) {
        ASSERT_EQ(runCommand({"convert", path("p.ima"), path(name)}), 0) << name;
        includes += std::string("#include \"") + name + "\"\n";
    }
    writeFileBytes(path("all.c"), includes + "int main(void) { return 0; }\n");
    writeFileBytes(path("all.cpp"), includes + "int main() { return 0; }\n");
    const std::string in = "cd '" + dir_.path().toStdString() + "' && ";
    EXPECT_EQ(std::system((in + "cc -std=c11 -Wall -Wextra -pedantic -Werror -c all.c").c_str()), 0);
    EXPECT_EQ(std::system((in + "c++ -std=c++20 -Wall -Wextra -pedantic -Werror -c all.cpp").c_str()), 0);
    const ProgramRun run = runProgram({"convert", QString::fromStdString(path("p.ima")),
                                       QString::fromStdString(path("x.h")), "--name", "int"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "vitrolux convert: --name: 'int' is a C or C++ keyword; see vitrolux convert --help\n");
}

}  // namespace
}  // namespace vitrolux::testing
