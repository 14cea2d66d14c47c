// Which kind of file a command reads or writes: by extension, or as
// --from / --to name it.
#pragma once

#include <optional>
#include <string>

namespace vitrolux {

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

// By the name's extension, in any case: ima, txt, h, c, bin, pbm, xbm,
// png; nothing for any other (an image format, or an unknown one).
std::optional<FileKind> fileKindOfExtension(const std::string& path);

// By a --from / --to name: "ima", "txt", "c" (or "h"), "bin", "pbm",
// "xbm", "png", "ascii", and "image" for reading.
std::optional<FileKind> fileKindFromName(const std::string& name);

}  // namespace vitrolux
