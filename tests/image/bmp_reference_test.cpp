// Our bitmap decoder against Qt's full decoder on the corpus: where Qt
// decodes a file right, the top left corner must be the same picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "files/bitmap_corner.h"
#include "image/bitmap_import.h"
#include "files/byte_source.h"

namespace vitrolux {
namespace {

const QString kCorpus = QStringLiteral(VITROLUX_CORPUS_DIR "/bmpsuite");

BitmapDecode decodeFile(const QString& path) {
    FileByteSource source;
    EXPECT_EQ(source.open(QFile::encodeName(path).toStdString()), 0) << path.toStdString();
    return decodeBitmapCorner(source);
}

// Pixels that differ by more than `tolerance` in any channel.
int differingPixels(const BitmapCorner& corner, const QImage& reference, int tolerance) {
    int differ = 0;
    for (int y = 0; y < corner.height; ++y)
        for (int x = 0; x < corner.width; ++x) {
            const QRgb want = reference.pixel(x, y);
            const std::uint32_t got = corner.at(x, y).value_or(0xFFFFFFFFu);
            for (int shift : {0, 8, 16, 24})
                if (std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)) > tolerance) {
                    ++differ;
                    break;
                }
        }
    return differ;
}

TEST(BmpReference, GoodFilesDecodeAsQtDecodesThem) {
    const QFileInfoList files = QDir(kCorpus + "/g").entryInfoList({"*.bmp"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << kCorpus.toStdString();
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QImage reference = QImage(file.absoluteFilePath(), "bmp").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(reference.isNull());
        const BitmapDecode decode = decodeFile(file.absoluteFilePath());
        ASSERT_EQ(decode.error, ImportError::None);
        EXPECT_EQ(decode.corner.width, std::min(reference.width(), kColumns));
        EXPECT_EQ(decode.corner.height, std::min(reference.height(), kRows));
        // Qt widens 5- and 6-bit channels by a shift (31 becomes 248); we
        // scale them to the full range, as the format's references do.
        const int tolerance = file.fileName().startsWith("rgb16") ? 7 : 1;
        EXPECT_EQ(differingPixels(decode.corner, reference, tolerance), 0);
        // And the same cells as Qt's picture through the same two-level rule
        // (Qt's narrower 16-bit colours fall on the other side of half grey
        // here and there).
        if (tolerance == 1) {
            EXPECT_EQ(gridFromCorner(decode.corner),
                      gridFromImage(twoLevelImage(QImage(file.absoluteFilePath(), "bmp"))));
        }
    }
}

}  // namespace
}  // namespace vitrolux
