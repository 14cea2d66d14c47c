// JPEGs that record an EXIF orientation, as phones write them: Qt reads
// the orientation but its JPEG writer does not record one.
#pragma once

#include <string>

namespace vitrolux::testing {

// `jpeg` (a whole JPEG file) with an APP1 segment just after its start
// marker, holding an EXIF block whose one tag is the orientation (0x0112,
// one SHORT, 1 to 8; a photo taken upright with the phone held straight
// is stored lying, with 6), big-endian.
inline std::string withExifOrientation(std::string jpeg, int orientation) {
    const char segment[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0,  // marker, length, name
                            'M', 'M', 0, 42, 0, 0, 0, 8,                       // TIFF header, IFD at 8
                            0, 1,                                               // one entry
                            1, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<char>(orientation), 0, 0,
                            0, 0, 0, 0};                                        // no next IFD
    jpeg.insert(2, segment, sizeof segment);
    return jpeg;
}

}  // namespace vitrolux::testing
