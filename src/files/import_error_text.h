// The messages of a bitmap import that fails, without the closing full stop.
#pragma once

#include <string>

namespace vitrolux {

enum class ImportError {
    None,
    CannotOpen,        // the file cannot be opened for reading
    UnknownExtension,  // the extension names no known kind of picture
    BadBitmap,         // not "BM", a header that is not valid, or data that cannot be decoded
    StreamRead,        // not empty, but shorter than a bitmap file header
};

// `fileName` is the chosen name, `extension` its extension without the dot.
std::string importErrorText(ImportError error, const std::string& fileName,
                            const std::string& extension);

}  // namespace vitrolux
