/*
 * Maps a path to a picture kind by the text after its last dot, lower-cased first, so "a.BMP"
 * counts as a bitmap.
 */
#include "files/picture_kind.h"

#include <cctype>

namespace vitrolux {

std::string fileExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "dir.v/file" gives an empty extension
    // and so Unknown.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

PictureKind pictureKindOf(const std::string& path) {
    std::string ext = fileExtension(path);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "bmp") return PictureKind::Bitmap;
    if (ext == "ico") return PictureKind::Icon;
    if (ext == "wmf" || ext == "emf") return PictureKind::Metafile;
    return PictureKind::Unknown;
}

}  // namespace vitrolux
