// Picture files (".ima"): the memory image of Pixel_Grid, 4032 little-endian
// signed 32-bit cells column after column, no header. Beside each saved
// picture goes a text listing of the 504 display bytes that packing the
// picture would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/save_faults.h"
#include "model/picture.h"

namespace vitrolux {

constexpr std::size_t kPictureFileBytes = kCells * 4;  // 16128
constexpr int kListingFieldsPerLine = 12;
constexpr int kListingLines = kRamBytes / kListingFieldsPerLine;           // 42
constexpr std::size_t kListingBytes = kListingLines * (kListingFieldsPerLine * 5 + 2);  // 2604

// Shown when a save is refused because the listing would take the
// picture's own name.
extern const char* const kListingClashText;

// The extension rule: a name whose fourth character from the end is a dot
// stays as it is, any other gets ".ima". Characters, not bytes, count
// (names are UTF-8).
std::string pictureFileName(const std::string& chosen);

// The picture name less its last three characters, then "txt".
std::string listingFileName(const std::string& pictureName);

// True when the listing would land on the picture file itself: a picture
// name ending in "txt", in any case, since some file systems ignore it.
bool listingWouldReplacePicture(const std::string& pictureName);

// The 16128 bytes of a picture file.
std::vector<std::uint8_t> pictureFileBytes(const PixelGrid& grid);

// A whole picture from the first 16128 bytes; false, and the grid
// untouched, when there are fewer.
bool gridFromPictureBytes(const std::uint8_t* data, std::size_t size, PixelGrid& grid);

// The 2604-byte listing: 42 lines of twelve right-aligned 4-character
// decimal fields each followed by a comma, CR LF after every line.
std::string pictureListing(const PixelGrid& grid);

// Writes the picture and its listing. Both are written in full before
// either replaces its target (replacing_file.h), and when the listing
// cannot replace its own, the former picture is put back: a failure leaves
// the former pair as it was. Targets that are not regular files are
// refused. 0 or an error number (io_error_text.h).
int savePictureFiles(const std::string& pictureName, const PixelGrid& grid,
                     SaveFaults& faults = noSaveFaults());

// Loads a picture file, opened for reading only. The grid changes only when
// the file holds a whole picture; a longer file gives its first 16128
// bytes. 0 or an error number: 103 when the file cannot be opened, 100
// when it is too short.
int loadPictureFile(const std::string& path, PixelGrid& grid);

}  // namespace vitrolux
