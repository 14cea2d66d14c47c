// Which kind of picture a file name announces, by its extension alone.
#pragma once

#include <string>

namespace vitrolux {

enum class PictureKind { Bitmap, Icon, Metafile, Unknown };

// The extension without its dot: what follows the last dot of the last
// path component, empty when there is none.
std::string fileExtension(const std::string& path);

// "bmp" a bitmap, "ico" an icon, "wmf" and "emf" a metafile, compared
// without regard to case; anything else is unknown.
PictureKind pictureKindOf(const std::string& path);

}  // namespace vitrolux
