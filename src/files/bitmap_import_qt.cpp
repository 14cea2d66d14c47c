#include "files/bitmap_import_qt.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "files/bitmap_to_grid.h"
#include "files/bmp_header.h"
#include "files/file_prefix_reader.h"

namespace vitrolux {

namespace {

// Qt's own guard against huge allocations, for decoders (icons) that our
// header check does not see. In megabytes.
constexpr int kDecoderAllocationLimitMb = 128;

PictureImport failure(ImportError error, const QString& fileName, const QString& extension) {
    PictureImport result;
    result.error = error;
    result.errorText = QString::fromStdString(
        importErrorText(error, fileName.toStdString(), extension.toStdString()));
    return result;
}

// The colour of a pixel as the bitmap holds it; an index past the end of
// the palette has none. Direct-colour images are ARGB32 here.
PixelColour colourAt(const QImage& image, int x, int y) {
    const uchar* line = image.constScanLine(y);
    int index = 0;
    switch (image.format()) {
        case QImage::Format_Mono: index = (line[x >> 3] >> (7 - (x & 7))) & 1; break;
        case QImage::Format_MonoLSB: index = (line[x >> 3] >> (x & 7)) & 1; break;
        case QImage::Format_Indexed8: index = line[x]; break;
        default: return reinterpret_cast<const QRgb*>(line)[x];
    }
    if (index >= image.colorCount()) return std::nullopt;
    return image.color(index);
}

QImage directOrIndexed(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8: return image;
        default: return image.convertToFormat(QImage::Format_ARGB32);
    }
}

// Qt's BMP reader leaves rows it could not read (a cut file, RLE deltas)
// as it found them; decoding into an image of the right size that we
// cleared first makes those pixels index 0 or transparent black instead of
// whatever the memory held.
PictureImport decodeBitmap(const QByteArray& bytes, const QString& fileName) {
    const BmpHeader header = checkBmpHeader(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            static_cast<std::size_t>(bytes.size()));
    switch (header.verdict) {
        case BmpHeader::Verdict::Empty: return PictureImport{};  // an empty bitmap, all light
        case BmpHeader::Verdict::ShortStream: return failure(ImportError::StreamRead, fileName, {});
        case BmpHeader::Verdict::Invalid: return failure(ImportError::BadBitmap, fileName, {});
        case BmpHeader::Verdict::Valid: break;
    }

    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid) return failure(ImportError::BadBitmap, fileName, {});

    QImage image(header.width, header.height, format);
    if (image.isNull()) return failure(ImportError::BadBitmap, fileName, {});
    image.fill(0);
    if (!reader.read(&image) || image.width() != header.width || image.height() != header.height)
        return failure(ImportError::BadBitmap, fileName, {});

    PictureImport result;
    result.loaded = image;
    result.twoLevel = twoLevelImage(image);
    result.grid = gridFromImage(result.twoLevel);
    return result;
}

// An icon shows as loaded, then gives way to an empty bitmap: Image1 ends
// empty and the grid light. One that Qt cannot decode shows nothing.
PictureImport decodeIcon(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    PictureImport result;
    result.loaded = reader.read();
    return result;
}

}  // namespace

PixelGrid gridFromImage(const QImage& image) {
    if (image.isNull()) return PixelGrid{};
    const QImage readable = directOrIndexed(image);
    return gridFromBitmap(readable.width(), readable.height(),
                          [&readable](int x, int y) { return colourAt(readable, x, y); });
}

QImage twoLevelImage(const QImage& image) {
    if (image.isNull() || image.depth() == 1) return image;
    const QImage readable = directOrIndexed(image);
    QImage mono(readable.size(), QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorCount(2);
    mono.setColor(0, qRgb(255, 255, 255));
    mono.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < readable.height(); ++y) {
        uchar* out = mono.scanLine(y);
        std::fill(out, out + mono.bytesPerLine(), uchar{0});
        for (int x = 0; x < readable.width(); ++x)
            if (becomesBlack(colourAt(readable, x, y))) out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

PictureImport importPictureBytes(const QByteArray& bytes, PictureKind kind,
                                 const QString& fileName) {
    QImageReader::setAllocationLimit(kDecoderAllocationLimitMb);
    switch (kind) {
        case PictureKind::Bitmap: return decodeBitmap(bytes, fileName);
        case PictureKind::Icon: return decodeIcon(bytes);
        case PictureKind::Metafile: return PictureImport{};  // nothing Qt can draw; all light
        case PictureKind::Unknown: break;
    }
    return failure(ImportError::UnknownExtension, fileName, {});
}

PictureImport importPictureFile(const QString& fileName) {
    const std::string path = QFile::encodeName(fileName).toStdString();
    const PictureKind kind = pictureKindOf(path);
    if (kind == PictureKind::Unknown)
        return failure(ImportError::UnknownExtension, fileName,
                       QFile::decodeName(QByteArray::fromStdString(fileExtension(path))));

    // The start of the file first: enough for every header the check reads,
    // so that a file that is no bitmap is refused without reading it whole.
    constexpr std::size_t kHeadBytes = 512;
    FilePrefix file = readFilePrefix(path, kind == PictureKind::Metafile ? 0 : kHeadBytes);
    if (file.outcome == FilePrefix::Outcome::NotOpened)
        return failure(ImportError::CannotOpen, fileName, {});
    if (file.outcome == FilePrefix::Outcome::ReadFailed)
        return failure(ImportError::StreamRead, fileName, {});
    if (kind == PictureKind::Metafile) return PictureImport{};
    if (kind == PictureKind::Bitmap) {
        const BmpHeader header = checkBmpHeader(file.bytes.data(), file.bytes.size());
        if (header.verdict == BmpHeader::Verdict::ShortStream)
            return failure(ImportError::StreamRead, fileName, {});
        if (header.verdict == BmpHeader::Verdict::Invalid)
            return failure(ImportError::BadBitmap, fileName, {});
    }
    if (file.bytes.size() == kHeadBytes) {
        const std::size_t cap = static_cast<std::size_t>(
            kind == PictureKind::Bitmap ? kMaxPictureFileBytes : kMaxIconFileBytes);
        file = readFilePrefix(path, cap);
        if (file.outcome == FilePrefix::Outcome::NotOpened)
            return failure(ImportError::CannotOpen, fileName, {});
        if (file.outcome == FilePrefix::Outcome::ReadFailed)
            return failure(ImportError::StreamRead, fileName, {});
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file.bytes.data()),
                                                     static_cast<qsizetype>(file.bytes.size()));
    return importPictureBytes(bytes, kind, fileName);
}

}  // namespace vitrolux
