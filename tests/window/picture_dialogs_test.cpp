// The import dialog's live preview and the export dialog's choices, on
// their own; the window's use of them is in editing_test.cpp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "window/picture_dialogs.h"
#include "cli_run.h"
#include "convert/c_array.h"
#include "files/picture_file.h"

namespace vitrolux::testing {
namespace {

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

class ImportDialogTest : public ::testing::Test {
protected:
    ImportDialogTest() {
        // A 300 x 200 picture: a grey ramp left to right, a black bar on top.
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const int grey = y < 30 ? 0 : x * 255 / 299;
                image.setPixel(x, y, qRgb(grey, grey, grey));
            }
        path = dir.path() + "/ramp.png";
        EXPECT_TRUE(image.save(path, "PNG"));
    }
    PixelGrid byConvert(const PictureInputOptions& options) const {
        const PictureSource read = readPictureFile(local(path), options, false);
        EXPECT_EQ(read.error, "");
        return read.frames.empty() ? PixelGrid{} : read.frames.front().grid;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ImportDialogTest, PreviewFollowsEveryOptionAsConvertReadsIt) {
    OpenedPicture picture(local(path));
    PixelGrid current{};
    current[cellIndex(1, 2)] = 1;
    ImportDialog dialog(nullptr, picture, current, PictureInputOptions{});
    EXPECT_EQ(dialog.currentView->pixmap().toImage(), gridPreview(current, 3));
    // Larger than the glass: it opens fitted.
    PictureInputOptions fitted;
    fitted.place.placement = Placement::Fit;
    EXPECT_EQ(dialog.placement->currentIndex(), 1);
    EXPECT_EQ(dialog.preview(), byConvert(fitted));

    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"crop", [&] { dialog.placement->setCurrentIndex(0); }},
        {"fit", [&] { dialog.placement->setCurrentIndex(1); }},
        {"threshold 30", [&] { dialog.threshold->setValue(30); }},
        {"bayer 8", [&] { dialog.dither->setCurrentIndex(2); }},
        {"atkinson", [&] { dialog.dither->setCurrentIndex(4); }},
        {"rotate 90", [&] { dialog.rotation->setCurrentIndex(1); }},
        {"flip v", [&] { dialog.flip->setCurrentIndex(2); }},
        {"stretch", [&] { dialog.placement->setCurrentIndex(2); }},
        {"invert", [&] { dialog.invert->setChecked(true); }},
        {"centre", [&] { dialog.placement->setCurrentIndex(3); }},
    };
    PixelGrid last = dialog.preview();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(dialog.preview(), byConvert(dialog.options()));
        EXPECT_NE(dialog.preview(), last) << "every change here changes the picture";
        EXPECT_EQ(dialog.previewView->pixmap().toImage(), gridPreview(dialog.preview(), 3));
        last = dialog.preview();
    }
    const PictureInputOptions o = dialog.options();
    EXPECT_EQ(o.place, (PlaceOptions{90, Flip::Vertical, Placement::Center, 84, 48}));
    EXPECT_EQ(o.tone, (ToneOptions{30, Dither::Atkinson, true}));
    EXPECT_TRUE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

struct SameCase {
    const char* name;
    std::vector<std::string> convertOptions;
    int placement, rotation, flip, dither, threshold;
    bool invert;
};

// A photo of 4.4 megapixels, above the size that fit and stretch decode
// scaled, with detail at every scale.
QImage bigPhoto() {
    QImage photo(2600, 1700, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x / 7 + y / 5) % 256, (x * y / 97) % 256, (x / 11) % 256));
    return photo;
}

// The import dialog's preview, for options chosen in its own controls, is
// what convert writes with the same options, pixel for pixel, for a photo
// large enough to be decoded at the size the glass needs.
TEST(ImportIsConvert, ByteForByteForEveryPlacementTurnAndTone) {
    QTemporaryDir dir;
    const QImage photo = bigPhoto();
    const SameCase cases[] = {
        {"fit threshold 25", {"--fit", "--threshold", "25"}, 1, 0, 0, 0, 25, false},
        {"fit floyd rotate 90", {"--fit", "--dither", "floyd", "--rotate", "90"}, 1, 1, 0, 3, 50, false},
        {"stretch bayer8 flip v", {"--stretch", "--dither", "bayer8", "--flip", "v"}, 2, 0, 2, 2, 50, false},
        {"center atkinson rotate 270", {"--center", "--dither", "atkinson", "--rotate", "270"}, 3, 3, 0, 4, 50, false},
        {"crop rotate 180 invert", {"--crop", "--rotate", "180", "--invert", "--threshold", "60"}, 0, 2, 0, 0, 60, true},
        {"fit flip h bayer4", {"--fit", "--flip", "h", "--dither", "bayer4"}, 1, 0, 1, 1, 50, false},
    };
    for (const char* format : {"png", "jpg"}) {
        const QString file = dir.path() + "/photo." + format;
        ASSERT_TRUE(photo.save(file));
        OpenedPicture picture(local(file));
        ImportDialog dialog(nullptr, picture, PixelGrid{}, PictureInputOptions{});
        for (const SameCase& c : cases) {
            SCOPED_TRACE(std::string(format) + " " + c.name);
            dialog.placement->setCurrentIndex(c.placement);
            dialog.rotation->setCurrentIndex(c.rotation);
            dialog.flip->setCurrentIndex(c.flip);
            dialog.dither->setCurrentIndex(c.dither);
            dialog.threshold->setValue(c.threshold);
            dialog.invert->setChecked(c.invert);
            std::vector<std::string> args{"convert", local(file), local(dir.path() + "/out.ima")};
            args.insert(args.end(), c.convertOptions.begin(), c.convertOptions.end());
            ASSERT_EQ(runCommand(args), 0);
            PixelGrid byConvert{};
            ASSERT_EQ(loadPictureFile(local(dir.path() + "/out.ima"), byConvert), 0);
            EXPECT_EQ(dialog.preview(), byConvert);
        }
    }
}

// Everything a placement needs is decoded when the picture is opened: with
// the file gone, every placement, turn and mirror still gives what convert
// gave, for a photo big enough to be decoded in parts and scaled.
TEST(OpenedPictureTest, EveryPlacementFromTheDecodesMadeAtOpen) {
    QTemporaryDir dir;
    const QImage photo = bigPhoto();
    for (const char* format : {"png", "jpg"}) {
        const QString file = dir.path() + "/photo." + format;
        ASSERT_TRUE(photo.save(file));
        std::vector<std::pair<PictureInputOptions, PixelGrid>> byConvert;
        for (Placement placement : {Placement::Crop, Placement::Fit, Placement::Stretch, Placement::Center})
            for (int rotate : {0, 90, 180, 270})
                for (Flip flip : {Flip::None, Flip::Horizontal, Flip::Vertical}) {
                    PictureInputOptions o;
                    o.place = {rotate, flip, placement};
                    o.tone.thresholdPercent = 45;
                    const PictureSource read = readPictureFile(local(file), o, false);
                    ASSERT_EQ(read.error, "");
                    byConvert.emplace_back(o, read.frames.at(0).grid);
                }
        OpenedPicture picture(local(file));
        PictureInputOptions fit;
        fit.place.placement = Placement::Fit;
        ASSERT_EQ(picture.pixels(fit).error, "");
        ASSERT_TRUE(QFile::remove(file));
        for (const auto& [options, grid] : byConvert) {
            SCOPED_TRACE(std::string(format) + " placement " + std::to_string(static_cast<int>(options.place.placement)) +
                         " rotate " + std::to_string(options.place.rotate) + " flip " +
                         std::to_string(static_cast<int>(options.place.flip)));
            const PictureSource shown = picture.pixels(options);
            ASSERT_EQ(shown.error, "");
            EXPECT_EQ(shown.frames.at(0).grid, grid);
        }
    }
}

TEST_F(ImportDialogTest, ThePictureIsDecodedOnce) {
    OpenedPicture picture(local(path));
    PictureInputOptions fit;
    fit.place.placement = Placement::Fit;
    const PixelGrid first = picture.pixels(fit).frames.at(0).grid;
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(picture.pixels(fit).frames.at(0).grid, first);
    fit.tone.dither = Dither::Floyd;
    const PictureSource again = picture.pixels(fit);
    ASSERT_EQ(again.error, "");
    EXPECT_NE(again.frames.at(0).grid, first);
}

TEST_F(ImportDialogTest, AnUnreadablePictureSaysWhyAndCannotBeTaken) {
    QFile bad(dir.path() + "/bad.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a png at all");
    bad.close();
    OpenedPicture picture(local(bad.fileName()));
    ImportDialog dialog(nullptr, picture, PixelGrid{}, PictureInputOptions{});
    EXPECT_TRUE(dialog.error().contains("bad.png")) << dialog.error().toStdString();
    EXPECT_FALSE(dialog.errorLabel->isHidden());
    EXPECT_FALSE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(ImportDialogTest, TheLayoutReadsCArraysInTheirOrder) {
    PixelGrid g{};
    g[cellIndex(0, 0)] = 1;
    g[cellIndex(9, 1)] = 1;
    const std::string text = cArrayText(packFrame(g, Layout::RowsMsb), {"x", Layout::RowsMsb, false, {}});
    // Ours records its layout and reads at once; a foreign one, without
    // that comment, is taken for rows-msb by its 528 values, and needs the
    // layout chosen in any other order.
    const std::string foreign = text.substr(text.find("#include"));
    const std::string lsb = cArrayText(packFrame(g, Layout::RowsLsb), {"x", Layout::RowsLsb, false, {}});
    const std::string foreignLsb = lsb.substr(lsb.find("#include"));
    for (const std::string& written : {text, foreign, foreignLsb}) {
        const QString file = dir.path() + "/x.h";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(written.data(), static_cast<qint64>(written.size()));
        out.close();
        OpenedPicture picture(local(file));
        ImportDialog dialog(nullptr, picture, PixelGrid{}, PictureInputOptions{});
        if (written == foreignLsb) {
            EXPECT_NE(dialog.preview(), g) << "read as rows-msb";
            dialog.layout->setCurrentIndex(3);  // rows-lsb
        }
        EXPECT_EQ(dialog.error(), "");
        EXPECT_EQ(dialog.preview(), g);
    }
}

// A foreign array is known by its length and the dialog offers every
// common shape it fits: 32 values are a 16 x 16 sprite, in rows first.
TEST_F(ImportDialogTest, ForeignArraysOfferTheShapesTheirLengthFits) {
    // Rows of two bytes, leftmost pixel in bit 7: (3, 5) and (15, 15).
    std::string values;
    for (int i = 0; i < 32; ++i) values += i == 10 ? "0x10," : i == 31 ? "0x01," : "0,";
    const QString file = dir.path() + "/sprite.h";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(("const unsigned char sprite[] = {" + values + "};\n").c_str());
    out.close();
    OpenedPicture picture(local(file));
    ImportDialog dialog(nullptr, picture, PixelGrid{}, PictureInputOptions{});
    ASSERT_FALSE(dialog.shape->isHidden());
    ASSERT_EQ(dialog.shape->count(), 4);
    EXPECT_EQ(dialog.shape->itemText(0), "16 × 16, rows-msb");
    const auto dots = [](std::initializer_list<std::pair<int, int>> at) {
        PixelGrid g{};
        for (const auto& [x, y] : at) g[cellIndex(x, y)] = 1;
        return g;
    };
    EXPECT_EQ(dialog.error(), "");
    EXPECT_EQ(dialog.preview(), dots({{3, 5}, {15, 15}}));
    // Column bytes, two banks: byte 10 is column 5 bank 0 in vertical,
    // column 10 bank 0 in pcd8544; byte 31 column 15 bank 1 in both.
    dialog.shape->setCurrentIndex(3);
    EXPECT_EQ(dialog.shape->itemText(3), "16 × 16, vertical");
    EXPECT_EQ(dialog.layout->currentText(), "vertical");
    EXPECT_EQ(dialog.preview(), dots({{5, 4}, {15, 8}}));
    dialog.layout->setCurrentIndex(0);  // pcd8544
    EXPECT_EQ(dialog.shape->currentIndex(), 2);
    EXPECT_EQ(dialog.preview(), dots({{10, 4}, {15, 8}}));
    EXPECT_EQ(dialog.preview(), picture.pixels(dialog.options()).frames.at(0).grid);

    // Eight raw bytes: an 8 x 8 sprite; the column layouts read alike.
    const QString bin = dir.path() + "/tile.bin";
    QFile raw(bin);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(QByteArray("\x80\0\0\0\0\0\0\x01", 8));
    raw.close();
    OpenedPicture tile(local(bin));
    ImportDialog tileDialog(nullptr, tile, PixelGrid{}, PictureInputOptions{});
    ASSERT_EQ(tileDialog.shape->count(), 3);
    EXPECT_EQ(tileDialog.preview(), dots({{0, 0}, {7, 7}}));
    tileDialog.shape->setCurrentIndex(2);
    EXPECT_EQ(tileDialog.shape->currentText(), "8 × 8, pcd8544 = vertical = u8x8-tiles");
    EXPECT_EQ(tileDialog.preview(), dots({{0, 7}, {7, 0}}));

    // An image has no bytes to order: neither choice is offered.
    OpenedPicture png(local(path));
    ImportDialog pngDialog(nullptr, png, PixelGrid{}, PictureInputOptions{});
    EXPECT_TRUE(pngDialog.shape->isHidden());
    EXPECT_TRUE(pngDialog.layout->isHidden());
    EXPECT_FALSE(dialog.layout->isHidden());
}

TEST(ExportDialogTest, ChoicesBecomeConvertsOutputOptions) {
    OutputOptions start;
    start.kind = FileKind::CArray;
    ExportDialog dialog(nullptr, start);
    dialog.layout->setCurrentIndex(3);
    dialog.name->setText("splash");
    dialog.progmem->setChecked(true);
    OutputOptions o = dialog.options();
    EXPECT_EQ(o.kind, FileKind::CArray);
    EXPECT_EQ(o.layout, Layout::RowsLsb);
    EXPECT_EQ(o.name, "splash");
    EXPECT_TRUE(o.progmem);
    EXPECT_EQ(ExportDialog::extension(o), "h");

    dialog.name->setText("2bad");
    EXPECT_FALSE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
    dialog.name->clear();  // empty: named from the file, as convert does
    EXPECT_TRUE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());

    dialog.format->setCurrentIndex(dialog.format->findText("PNG du verre (.png)"));
    dialog.scale->setValue(4);
    o = dialog.options();
    EXPECT_EQ(o.kind, FileKind::Png);
    EXPECT_TRUE(o.glass);
    EXPECT_EQ(o.scale, 4);
    EXPECT_FALSE(dialog.progmem->isEnabled());
    // Reopened with those options, the dialog shows them again.
    ExportDialog again(nullptr, o);
    EXPECT_EQ(again.format->currentText(), "PNG du verre (.png)");
    EXPECT_EQ(again.scale->value(), 4);
}

}  // namespace
}  // namespace vitrolux::testing
