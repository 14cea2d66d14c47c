// Our own look at a BMP file's headers before any decoder sees it: it
// decides the import's messages for a short stream and a bad header, and it
// refuses claimed dimensions that would need a huge allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vitrolux {

// Enough for any picture a 84 x 48 import needs, and at 4 bytes a pixel
// still a modest allocation (64 MiB).
constexpr std::int64_t kMaxBitmapSide = 32768;
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{4096} * 4096;

constexpr std::size_t kBmpFileHeaderBytes = 14;

struct BmpHeader {
    enum class Verdict {
        Valid,
        Empty,        // no bytes at all: loads as an empty bitmap
        ShortStream,  // not empty but shorter than the 14-byte file header
        Invalid,      // not "BM", or an info header that is missing or not valid
    };
    Verdict verdict = Verdict::Invalid;
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;  // 12 for an OS/2 core header, 40 and up otherwise
    std::int32_t width = 0;
    std::int32_t height = 0;  // rows, always positive
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
};

BmpHeader checkBmpHeader(const std::uint8_t* data, std::size_t size);

}  // namespace vitrolux
