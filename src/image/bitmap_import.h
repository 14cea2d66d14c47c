// The bitmap import's loading side: a picture file by its extension into
// the picture that Image1 shows, then its two-level form and the grid made
// from its top left 84 x 48 pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "files/import_error_text.h"
#include "files/file_kind.h"
#include "model/picture.h"

namespace vitrolux {

// Never more of an icon file than this is read: icons hold at most
// 256 x 256 pixels an image. A bitmap is read only where its top left
// corner lies (bitmap_corner.h), whatever its size.
constexpr qsizetype kMaxIconFileBytes = qsizetype{16} << 20;
// The most of a picture that tools read whole for Qt's decoders.
constexpr qsizetype kMaxPictureFileBytes = qsizetype{160} << 20;

struct PictureImport {
    ImportError error = ImportError::None;
    QString errorText;  // for the error box, without the full stop
    // The picture as loaded, its top left 84 x 48 pixels at most (all that
    // Image1 shows); null when there is nothing to show (an empty
    // bitmap, a metafile, an icon that Qt cannot decode).
    QImage loaded;
    // The two-level bitmap that Image1 keeps; null for an empty bitmap,
    // which is what an icon or a metafile becomes.
    QImage twoLevel;
    PixelGrid grid{};

    bool ok() const { return error == ImportError::None; }
};

// Loads the file `fileName`. On failure nothing but the error is set. Needs
// no widgets, only QtGui's images.
PictureImport importPictureFile(const QString& fileName);
// The same for a path in the system's file-name encoding, whatever its
// bytes (a name that is not UTF-8 included).
PictureImport importPicturePath(const std::string& path);

// The same from bytes already read, for a picture of the given kind
// (Bitmap, Icon or Metafile). `fileName` only goes into messages.
PictureImport importPictureBytes(const QByteArray& bytes, PictureKind kind,
                                 const QString& fileName = QString());

// The same two-level rule for a picture that Qt decoded: one bit a pixel
// as it is, any other black and white by becomesBlack().
QImage twoLevelImage(const QImage& image);

// The grid from a two-level image's top left 84 x 48 pixels: dark where
// the pixel is pure black.
PixelGrid gridFromImage(const QImage& image);

}  // namespace vitrolux
