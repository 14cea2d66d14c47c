/*
 * Maps file names and extensions to the kinds that LOAD Image and the commands use, through one
 * table. Each lookup lowercases the name and returns the first row whose name matches. Extension
 * lookups skip rows whose byExtension is false, so "ascii" and "image" are found only as
 * --from/--to names. The two extension functions differ only in the column they return: "bmp"
 * gives Bitmap and no command kind, while "png" gives Png and an unknown picture kind.
 */
#include "files/file_kind.h"

#include <cctype>

namespace vitrolux {

namespace {

// One row a name. `byExtension` is false for names that only --from and
// --to take; `command` is empty for names that only LOAD Image knows.
struct KindRow {
    const char* name;
    std::optional<FileKind> command;
    PictureKind picture;
    bool byExtension;
};

constexpr KindRow kKinds[] = {
    {"ima", FileKind::Picture, PictureKind::Unknown, true},
    {"txt", FileKind::Listing, PictureKind::Unknown, true},
    {"h", FileKind::CArray, PictureKind::Unknown, true},
    {"c", FileKind::CArray, PictureKind::Unknown, true},
    {"bin", FileKind::Raw, PictureKind::Unknown, true},
    {"pbm", FileKind::Pbm, PictureKind::Unknown, true},
    {"xbm", FileKind::Xbm, PictureKind::Unknown, true},
    {"png", FileKind::Png, PictureKind::Unknown, true},
    {"ascii", FileKind::Ascii, PictureKind::Unknown, false},
    {"image", FileKind::Image, PictureKind::Unknown, false},
    {"bmp", std::nullopt, PictureKind::Bitmap, true},
    {"ico", std::nullopt, PictureKind::Icon, true},
    {"wmf", std::nullopt, PictureKind::Metafile, true},
    {"emf", std::nullopt, PictureKind::Metafile, true},
};

// Taken by value so that lowercasing leaves the caller's string as it was; each char goes through
// unsigned char because tolower is undefined for negative values.
const KindRow* rowNamed(std::string name, bool extension) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const KindRow& row : kKinds)
        if (name == row.name && (row.byExtension || !extension)) return &row;
    return nullptr;
}

}  // namespace

std::string fileExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    // A dot inside a folder name does not count: "a.b/file" gives an empty extension, "file."
    // gives an empty one too, and "x.tar.gz" gives "gz".
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

PictureKind pictureKindOf(const std::string& path) {
    const KindRow* row = rowNamed(fileExtension(path), true);
    return row != nullptr ? row->picture : PictureKind::Unknown;
}

std::optional<FileKind> fileKindOfExtension(const std::string& path) {
    const KindRow* row = rowNamed(fileExtension(path), true);
    return row != nullptr ? row->command : std::nullopt;
}

std::optional<FileKind> fileKindFromName(const std::string& name) {
    // The whole name is matched, not an extension, so "PNG" and "png" both give Png.
    const KindRow* row = rowNamed(name, false);
    return row != nullptr ? row->command : std::nullopt;
}

}  // namespace vitrolux
