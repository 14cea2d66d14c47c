// What a file name means: the kind of picture file its extension announces,
// for the window's LOAD Image and for the commands' --from and --to. One
// table answers both.
#pragma once

#include <optional>
#include <string>

namespace vitrolux {

// The kinds LOAD Image tells apart.
enum class PictureKind { Bitmap, Icon, Metafile, Unknown };

// The kinds the commands read and write.
enum class FileKind {
    Picture,  // .ima, as SAVE writes it
    Listing,  // .txt, the 504 bytes in decimal
    CArray,   // .h, .c
    Raw,      // .bin, 504 bytes
    Pbm,      // written here; read as an image
    Xbm,      // written here; read as an image
    Png,      // written here; read as an image
    Ascii,    // written only, '#' and '.'
    Image,    // any other format Qt reads (read only)
};

// The extension without its dot: what follows the last dot of the last
// path component, empty when there is none.
std::string fileExtension(const std::string& path);

// "bmp" a bitmap, "ico" an icon, "wmf" and "emf" a metafile, compared
// without regard to case; anything else is unknown.
PictureKind pictureKindOf(const std::string& path);

// By the name's extension, in any case: ima, txt, h, c, bin, pbm, xbm,
// png; nothing for any other (an image format, or an unknown one).
std::optional<FileKind> fileKindOfExtension(const std::string& path);

// By a --from / --to name: "ima", "txt", "c" (or "h"), "bin", "pbm",
// "xbm", "png", "ascii", and "image" for reading.
std::optional<FileKind> fileKindFromName(const std::string& name);

}  // namespace vitrolux
