// The bitmap import's loading side: a picture file by its extension into
// the picture that Image1 shows, then its two-level form and the grid made
// from its top left 84 x 48 pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "files/import_error_text.h"
#include "files/picture_kind.h"
#include "model/picture.h"

namespace vitrolux {

// Never more of a file than this is read: the largest bitmap that the
// header check lets through needs less, and icons hold at most 256 x 256
// pixels an image.
constexpr qsizetype kMaxPictureFileBytes = qsizetype{160} << 20;
constexpr qsizetype kMaxIconFileBytes = qsizetype{16} << 20;

struct PictureImport {
    ImportError error = ImportError::None;
    QString errorText;  // for the error box, without the full stop
    // The picture as loaded; null when there is nothing to show (an empty
    // bitmap, a metafile, an icon that Qt cannot decode).
    QImage loaded;
    // The two-level bitmap that Image1 keeps; null for an empty bitmap,
    // which is what an icon or a metafile becomes.
    QImage twoLevel;
    PixelGrid grid{};

    bool ok() const { return error == ImportError::None; }
};

// Loads the file `fileName`. On failure nothing but the error is set.
PictureImport importPictureFile(const QString& fileName);

// The same from bytes already read, for a picture of the given kind
// (Bitmap, Icon or Metafile). `fileName` only goes into messages.
PictureImport importPictureBytes(const QByteArray& bytes, PictureKind kind,
                                 const QString& fileName = QString());

// One bit a pixel: a bitmap already at one bit a pixel is returned as it
// is, any other becomes black and white by becomesBlack().
QImage twoLevelImage(const QImage& image);

// The grid from a two-level image's top left 84 x 48 pixels: dark where
// the pixel is pure black.
PixelGrid gridFromImage(const QImage& image);

}  // namespace vitrolux
