/*
 * Turns picture files or bytes into a PictureImport: the shown image, its one-bit form and a pixel
 * grid. The kind from the extension decides the path. A bitmap goes through decodeBitmapCorner, an
 * icon goes whole to Qt's ico reader, a metafile gives an empty result, and any other kind gives
 * an error. A failure becomes a result that carries only the error and its text. gridFromImage and
 * twoLevelImage apply the same rules to images Qt decoded, reading pixels through colourAt.
 */
#include "image/bitmap_import.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "files/bitmap_corner.h"
#include "files/byte_source.h"
#include "files/file_prefix_reader.h"

namespace vitrolux {

namespace {

// Qt's own guard against huge allocations, for the icon decoder. In
// megabytes.
constexpr int kDecoderAllocationLimitMb = 128;

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// The colour of a pixel as a decoded image holds it; an index past the end
// of the palette has none. Direct-colour images are ARGB32 here.
PixelColour colourAt(const QImage& image, int x, int y) {
    const uchar* line = image.constScanLine(y);
    int index = 0;
    switch (image.format()) {
        // Format_Mono keeps the leftmost pixel in the high bit: x = 10 is byte 1, bit 7 - 2 = 5.
        // Format_MonoLSB starts from the low bit, so the same x reads bit 2.
        case QImage::Format_Mono: index = (line[x >> 3] >> (7 - (x & 7))) & 1; break;
        case QImage::Format_MonoLSB: index = (line[x >> 3] >> (x & 7)) & 1; break;
        case QImage::Format_Indexed8: index = line[x]; break;
        // Every other format is read as 32 bits a pixel, so callers must pass the image through
        // directOrIndexed first.
        default: return reinterpret_cast<const QRgb*>(line)[x];
    }
    // An index past the colour table gives a pixel with no colour instead of a read beyond the
    // table.
    if (index >= image.colorCount()) return std::nullopt;
    return image.color(index);
}

// Keeps the three formats that colourAt reads by index and converts every other format to ARGB32,
// matching colourAt's direct branch.
QImage directOrIndexed(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8: return image;
        default: return image.convertToFormat(QImage::Format_ARGB32);
    }
}

PictureImport failure(ImportError error, const QString& fileName, const QString& extension) {
    PictureImport result;
    result.error = error;
    result.errorText = QString::fromStdString(
        importErrorText(error, fileName.toStdString(), extension.toStdString()));
    return result;
}

// The corner as loaded; a pixel without colour shows light.
QImage loadedImage(const BitmapCorner& corner) {
    QImage image(corner.width, corner.height, QImage::Format_ARGB32);
    for (int y = 0; y < corner.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < corner.width; ++x) line[x] = corner.at(x, y).value_or(kWhite);
    }
    return image;
}

// One bit a pixel: white and black, or a one-bit bitmap's own two colours.
// A pixel without colour takes the first colour that is not pure black, so
// that it shows light as its cell is.
QImage twoLevelCorner(const BitmapCorner& corner) {
    QList<QRgb> colours{kWhite, kBlack};
    // Only a one-bit bitmap's palette replaces white and black, and only its first two entries.
    // Every other bitmap keeps white, then black.
    for (std::size_t i = 0; corner.oneBit && i < 2 && i < corner.palette.size(); ++i)
        colours[qsizetype(i)] = corner.palette[i];
    // light is the index that shows light. It is 0 unless colours[0] is pure black in its RGB
    // bits, so a palette of black then white makes it 1.
    const int light = (colours[0] & 0xFFFFFF) != 0 ? 0 : 1;
    QImage mono(corner.width, corner.height, QImage::Format_Mono);
    mono.setColorTable(colours);
    for (int y = 0; y < corner.height; ++y) {
        uchar* out = mono.scanLine(y);
        std::fill(out, out + mono.bytesPerLine(), uchar{0});
        for (int x = 0; x < corner.width; ++x) {
            const PixelColour c = twoLevelColour(corner, x, y);
            // A coloured pixel takes index 1 whenever it differs from colours[0]. A pixel without
            // colour takes the light index.
            const bool second = c ? *c != colours[0] : light == 1;
            if (second) out[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return mono;
}

PictureImport importBitmap(ByteSource& source) {
    const BitmapDecode decode = decodeBitmapCorner(source);
    PictureImport result;
    result.error = decode.error;
    if (!decode.corner.empty()) {
        result.loaded = loadedImage(decode.corner);
        result.twoLevel = twoLevelCorner(decode.corner);
        result.grid = gridFromCorner(decode.corner);
    }
    return result;
}

// An icon shows as loaded, then gives way to an empty bitmap: Image1 ends
// empty and the grid light. One that Qt cannot decode shows nothing.
PictureImport decodeIcon(const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The limit is a static setting in Qt, so it also holds for every later QImageReader in the
    // process.
    QImageReader::setAllocationLimit(kDecoderAllocationLimitMb);
    QImageReader reader(&buffer, "ico");
    // The "ico" format is forced and content sniffing is switched off, so bytes of another format
    // are not decoded as that format.
    reader.setDecideFormatFromContent(false);
    PictureImport result;
    // A failed read leaves loaded null and error None, so the import counts as ok with nothing to
    // show.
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
    // A null image and a one-bit image both come back unchanged, colour table included.
    if (image.isNull() || image.depth() == 1) return image;
    const QImage readable = directOrIndexed(image);
    QImage mono(readable.size(), QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorTable({kWhite, kBlack});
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
    switch (kind) {
        case PictureKind::Bitmap: {
            MemoryByteSource source(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size()));
            PictureImport result = importBitmap(source);
            // A decoder error replaces the whole result with one holding only that error and its
            // text, so any partial images are dropped.
            if (!result.ok()) return failure(result.error, fileName, {});
            return result;
        }
        case PictureKind::Icon: return decodeIcon(bytes);
        case PictureKind::Metafile: return PictureImport{};  // nothing Qt can draw; all light
        case PictureKind::Unknown: break;
    }
    return failure(ImportError::UnknownExtension, fileName, {});
}

PictureImport importPictureFile(const QString& fileName) {
    return importPicturePath(QFile::encodeName(fileName).toStdString());
}

PictureImport importPicturePath(const std::string& path) {
    const QString fileName = QFile::decodeName(QByteArray::fromStdString(path));
    const PictureKind kind = pictureKindOf(path);
    // The message gives the extension as it appears in the path, not lower-cased, decoded back
    // from file-name bytes.
    if (kind == PictureKind::Unknown)
        return failure(ImportError::UnknownExtension, fileName,
                       QFile::decodeName(QByteArray::fromStdString(fileExtension(path))));

    if (kind == PictureKind::Bitmap) {
        FileByteSource source;
        if (source.open(path) != 0) return failure(ImportError::CannotOpen, fileName, {});
        PictureImport result = importBitmap(source);
        if (!result.ok()) return failure(result.error, fileName, {});
        return result;
    }
    // An icon is read up to kMaxIconFileBytes. A metafile is read with 0 only so that failures to
    // open or read are reported; its bytes are never used.
    const FilePrefix file = readFilePrefix(path, kind == PictureKind::Icon ? kMaxIconFileBytes : 0);
    if (file.outcome == FilePrefix::Outcome::NotOpened)
        return failure(ImportError::CannotOpen, fileName, {});
    if (file.outcome == FilePrefix::Outcome::ReadFailed)
        return failure(ImportError::StreamRead, fileName, {});
    if (kind == PictureKind::Metafile) return PictureImport{};
    // fromRawData wraps file.bytes without copying them. file lives until this call returns, so
    // the wrapped bytes stay valid while decodeIcon reads them.
    return decodeIcon(QByteArray::fromRawData(reinterpret_cast<const char*>(file.bytes.data()),
                                              static_cast<qsizetype>(file.bytes.size())));
}

}  // namespace vitrolux
