#include "files/picture_file.h"

#include <cstdio>

#include "files/file_prefix_reader.h"
#include "files/io_error_text.h"
#include "files/replacing_file.h"

namespace vitrolux {

const char* const kListingClashText =
    "Nom de fichier incorrect : le listing d'une image nommée en .txt la remplacerait";

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset where the n-th character from the end starts, or npos when
// the name has fewer characters.
std::size_t startOfCharFromEnd(const std::string& s, int n) {
    std::size_t i = s.size();
    for (int counted = 0; counted < n; ++counted) {
        if (i == 0) return std::string::npos;
        --i;
        while (i > 0 && isContinuationByte(s[i])) --i;
    }
    return i;
}

bool endsWithTxt(const std::string& s) {
    if (s.size() < 3) return false;
    const std::string tail = s.substr(s.size() - 3);
    for (std::size_t i = 0; i < 3; ++i)
        if ((tail[i] | 0x20) != "txt"[i]) return false;
    return true;
}

// Where the file's own name starts: after the last "/". The naming rules
// look at that part only, so that a folder named like "photos.x" never
// moves the picture or its listing out of the chosen folder.
std::size_t ownNameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string pictureFileName(const std::string& chosen) {
    const std::size_t start = ownNameStart(chosen);
    const std::size_t fourth = startOfCharFromEnd(chosen.substr(start), 4);
    if (fourth != std::string::npos && chosen[start + fourth] == '.') return chosen;
    return chosen + ".ima";
}

std::string listingFileName(const std::string& pictureName) {
    const std::size_t start = ownNameStart(pictureName);
    const std::size_t third = startOfCharFromEnd(pictureName.substr(start), 3);
    return pictureName.substr(0, third == std::string::npos ? start : start + third) + "txt";
}

bool listingWouldReplacePicture(const std::string& pictureName) {
    return endsWithTxt(pictureName);
}

std::vector<std::uint8_t> pictureFileBytes(const PixelGrid& grid) {
    std::vector<std::uint8_t> bytes(kPictureFileBytes);
    for (int i = 0; i < kCells; ++i) {
        const auto v = static_cast<std::uint32_t>(grid[i]);
        for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    return bytes;
}

bool gridFromPictureBytes(const std::uint8_t* data, std::size_t size, PixelGrid& grid) {
    if (size < kPictureFileBytes) return false;
    for (int i = 0; i < kCells; ++i) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(data[4 * i + k]) << (8 * k);
        grid[i] = static_cast<std::int32_t>(v);
    }
    return true;
}

std::string pictureListing(const PixelGrid& grid) {
    std::string text;
    text.reserve(kListingBytes);
    for (int b = 0; b < kBanks; ++b)
        for (int x = 0; x < kColumns; ++x) {
            char field[8];
            std::snprintf(field, sizeof field, "%4u,", packedByte(grid, b, x));
            text += field;
            if (x % kListingFieldsPerLine == kListingFieldsPerLine - 1) text += "\r\n";
        }
    return text;
}

int savePictureFiles(const std::string& pictureName, const PixelGrid& grid, SaveFaults& faults) {
    const std::string listingName = listingFileName(pictureName);
    if (listingWouldReplacePicture(pictureName)) return ioerr::kBadName;

    const std::vector<std::uint8_t> picture = pictureFileBytes(grid);
    ReplacingFile pictureFile(faults);
    if (int e = pictureFile.write(
            pictureName, {reinterpret_cast<const char*>(picture.data()), picture.size()}))
        return e;
    ReplacingFile listingFile(faults);
    if (int e = listingFile.write(listingName, pictureListing(grid))) return e;
    // Both are complete: only now does either replace what was there. A
    // listing that cannot follow takes the picture back with it, so that
    // the pair always matches.
    if (int e = pictureFile.commit(/*keepFormer=*/true)) return e;
    if (int e = listingFile.commit()) {
        (void)pictureFile.restoreFormer();
        return e;
    }
    return ioerr::kNone;
}

int loadPictureFile(const std::string& path, PixelGrid& grid) {
    const FilePrefix file = readFilePrefix(path, kPictureFileBytes);
    switch (file.outcome) {
        case FilePrefix::Outcome::NotOpened: return ioerr::kFileNotOpen;
        case FilePrefix::Outcome::ReadFailed: return ioErrorFromErrno(file.err);
        case FilePrefix::Outcome::Read: break;
    }
    if (!gridFromPictureBytes(file.bytes.data(), file.bytes.size(), grid))
        return ioerr::kReadPastEnd;
    return ioerr::kNone;
}

}  // namespace vitrolux
