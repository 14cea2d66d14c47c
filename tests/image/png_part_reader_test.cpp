// Our row-by-row PNG reader gives Qt's own pixels for the clip of every
// kind of PNG, and averages the area each pixel covers when it scales.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "convert/png_part_reader.h"

namespace vitrolux {
namespace {

// Encodes the image as a PNG into a byte array in memory through QBuffer.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// Passes readPngPart the raw bytes and their length, together with the plan.
PngPart read(const QByteArray& png, const DecodePlan& plan) {
    return readPngPart(reinterpret_cast<const std::uint8_t*>(png.constData()), static_cast<std::size_t>(png.size()),
                       plan);
}

// The pattern varies all four channels, alpha included, across the image. Each format is saved as
// a PNG, and Qt decodes it back to ARGB32 to give the reference.
TEST(PngPartReader, ClipHasQtsPixelsForEveryKindOfPng) {
    QImage colours(150, 90, QImage::Format_ARGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgba((x * 37) % 256, (y * 53) % 256, (x * y) % 256, (x * 11 + y * 5) % 256));
    for (const QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Grayscale8,
          QImage::Format_Grayscale16, QImage::Format_RGBA64, QImage::Format_Mono}) {
        SCOPED_TRACE(static_cast<int>(format));
        const QByteArray png = pngOf(colours.convertToFormat(format));
        const QImage qt = QImage::fromData(png, "png").convertToFormat(QImage::Format_ARGB32);
        // The clip is 84×48 at (33,21) and the output is also 84×48, so there is no scaling.
        // Output pixel (x,y) must equal Qt's pixel at (33+x, 21+y).
        const DecodePlan plan{{33, 21, 84, 48}, 84, 48};
        const PngPart part = read(png, plan);
        ASSERT_EQ(part.outcome, PngPart::Outcome::Read) << part.error;
        ASSERT_EQ(part.width, 84);
        ASSERT_EQ(part.height, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 84; ++x)
                ASSERT_EQ(part.pixels[static_cast<std::size_t>(y * 84 + x)], qt.pixel(33 + x, 21 + y))
                    << x << "," << y;
    }
}

// Scaled, each pixel is the average of its area over white: a checker of
// black and white single pixels becomes mid grey.
TEST(PngPartReader, ScaledPixelsAverageTheirArea) {
    QImage checker(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x) checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // 400×300 shrunk to 40×30 makes each output pixel cover a 10×10 block. That block holds 50
    // black and 50 white pixels, giving about 127.5, so the test expects 128 ± 1 with full alpha.
    const PngPart part = read(pngOf(checker), {{0, 0, 400, 300}, 40, 30});
    ASSERT_EQ(part.outcome, PngPart::Outcome::Read) << part.error;
    for (std::uint32_t pixel : part.pixels) {
        ASSERT_EQ(pixel >> 24, 255u);
        ASSERT_NEAR(static_cast<int>(pixel & 0xFF), 128, 1);
    }
}

TEST(PngPartReader, CutFileFailsAndOtherBytesAreLeftToQt) {
    QImage image(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) image.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    const QByteArray png = pngOf(image);
    // Half of the bytes are missing, so the reader must report Failed with a non-empty error.
    const PngPart cut = read(png.left(png.size() / 2), {{0, 150, 84, 48}, 84, 48});
    EXPECT_EQ(cut.outcome, PngPart::Outcome::Failed);
    EXPECT_NE(cut.error, "");
    // Bytes that do not start as a PNG give NotHandled instead of Failed.
    EXPECT_EQ(read("GIF89a not a png", {{0, 0, 84, 48}, 84, 48}).outcome, PngPart::Outcome::NotHandled);
}

}  // namespace
}  // namespace vitrolux
