// The frame as a C array for firmware, and read back from one.
#pragma once

#include <string>
#include <string_view>

#include "convert/byte_list.h"
#include "convert/frame_layout.h"

namespace vitrolux {

struct CArrayOptions {
    std::string name = "picture";
    Layout layout = Layout::Pcd8544;
    bool progmem = false;  // AVR: the array stays in flash
};

// #include <stdint.h>, a comment with size and layout, then
// "const uint8_t NAME[504] = {" (528 in the row layouts) with sixteen
// 0x.. values a line.
std::string cArrayText(const FrameBytes& bytes, const CArrayOptions& options);

// The `count` values after the first '{' up to the next '}'.
ByteListRead readCArray(std::string_view text, std::size_t count);

// A C identifier made from a file name's stem: other characters become
// '_', and one that starts with a digit gets a leading '_'.
std::string cNameFromPath(const std::string& path);
bool isCIdentifier(const std::string& name);

}  // namespace vitrolux
