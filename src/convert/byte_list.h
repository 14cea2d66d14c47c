// Byte values written as text: decimal or 0x hexadecimal, separated by
// commas and any white space, as C arrays and listings hold them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/frame_layout.h"

namespace vitrolux {

struct ByteListRead {
    FrameBytes bytes;
    std::string error;  // empty when exactly the expected count of values 0..255 was read
};

// The values of `text`, which must be exactly `count`. C comments are
// skipped; a value may carry C's integer suffixes (u, U).
ByteListRead readByteList(std::string_view text, std::size_t count);

}  // namespace vitrolux
