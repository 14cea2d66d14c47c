// vitrolux convert: round trips through every text and raw form, the
// window's own files and import rule, errors, and a first try with no
// display that compiles the header into a C program.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include "cli_run.h"
#include "image/bitmap_import.h"
#include "files/bitmap_to_grid.h"
#include "files/picture_file.h"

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

// A foreign array records no layout: --in-layout names it, and without
// it the count of values says which is missing.
TEST_F(Convert, ForeignArrayIsReadInTheLayoutNamed) {
    ASSERT_EQ(savePictureFiles(path("p.ima"), pattern()), 0);
    ASSERT_EQ(runCommand({"convert", path("p.ima"), path("p.bin"), "--layout", "rows-msb"}), 0);
    const std::string bin = fileBytes(path("p.bin"));
    std::string values;
    for (unsigned char b : bin) values += std::to_string(b) + ", ";
    writeFileBytes(path("foreign.h"), "static const unsigned char img[] = {" + values + "};\n");
    ASSERT_EQ(runCommand({"convert", path("foreign.h"), path("back.ima"), "--in-layout", "rows-msb"}), 0);
    EXPECT_EQ(fileBytes(path("back.ima")), fileBytes(path("p.ima")));
    const ProgramRun run = runProgram({"convert", QString::fromStdString(path("foreign.h")),
                                       QString::fromStdString(path("other.ima"))});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("528 values where 504 are needed (pcd8544 layout; name the array's layout with "
                           "--in-layout)"),
              std::string::npos)
        << run.err;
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
        ErrorCase{"two inputs", {"convert", "@ok.ima", "@ok.ima", "@out.h"}, "out.h", "one INPUT and one OUTPUT"},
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
        ErrorCase{"in-layout of an image", {"convert", "@whole.png", "@out.h", "--in-layout", "vertical"}, "out.h", "--in-layout does not apply to INPUT"}));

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
    if (std::system("command -v cc > /dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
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
    if (std::system("command -v cc > /dev/null 2>&1 && command -v c++ > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no C or C++ compiler";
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
