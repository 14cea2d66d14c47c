// Byte values written as text, separated by commas and any white space, as
// C arrays and listings hold them: decimal in a listing, C's integer
// constants in an array.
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

enum class Numbers {
    Decimal,  // a listing: 010 is ten
    C,        // as a C compiler reads them: 0x hexadecimal, 0b binary,
              // a leading 0 octal (010 is eight), ' between digits
};

// The values of `text`, which must be exactly `count`. C comments are
// skipped; a value may carry C's integer suffixes (u, U, l, L).
ByteListRead readByteList(std::string_view text, std::size_t count,
                          Numbers numbers = Numbers::Decimal);

// Every value of `text`, however many.
ByteListRead readAllBytes(std::string_view text, Numbers numbers);

}  // namespace vitrolux
