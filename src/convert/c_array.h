// The frame as a C array for firmware, and read back from one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/byte_list.h"
#include "convert/frame_layout.h"

namespace vitrolux {

struct CArrayOptions {
    std::string name = "picture";
    Layout layout = Layout::Pcd8544;
    bool progmem = false;  // AVR: the array stays in flash
    FrameSize size;        // of each frame
};

// A comment with the frames' size and layout ("84 x 48 pixels, 1 = dark,
// 504 bytes, layout pcd8544"), then #include <stdint.h> and
// "const uint8_t NAME[504] = {" (528 in the row layouts) with sixteen
// 0x.. values a line. Several frames make "NAME[3][504]", one brace pair
// a frame, and the comment starts with their count ("3 frames, ...").
std::string cArrayText(const FrameBytes& bytes, const CArrayOptions& options);
std::string cArrayText(const std::vector<FrameBytes>& frames, const CArrayOptions& options);

// The layout and frame size that cArrayText() recorded in the comment
// before the '{'; nothing for a foreign array.
std::optional<Layout> recordedLayout(std::string_view text);
std::optional<FrameSize> recordedSize(std::string_view text);

// The `count` values after the first '{' up to the next '}'.
ByteListRead readCArray(std::string_view text, std::size_t count);

// The frames of `count` values each inside the first '{' and its
// matching '}', inner braces or none.
struct CArrayFrames {
    std::vector<FrameBytes> frames;
    std::string error;
};
CArrayFrames readCArrayFrames(std::string_view text, std::size_t count);

// How many values the array holds (inner braces or none); nothing when it
// cannot be read.
std::optional<std::size_t> cArrayValueCount(std::string_view text);

// A name valid in C and C++ made from a file name's stem (up to its first
// dot): each run of characters other than ASCII letters and digits becomes
// one '_', none at either end; a name that starts with a digit, is a C or
// C++ keyword or `main`, or ends in "_t" gets the prefix "img_"; nothing
// left gives "picture". "3d-logo.h" gives img_3d_logo, "int.h" img_int,
// "éclair.h" clair.
std::string cNameFromPath(const std::string& path);

// Why `name` cannot name the array (no identifier, a keyword, `main`, a
// reserved form); empty when it can.
std::string cNameProblem(const std::string& name);

}  // namespace vitrolux
