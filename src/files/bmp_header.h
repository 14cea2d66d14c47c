// Our own look at a BMP file's headers before any pixel is decoded: it
// decides the import's messages for a short stream and a bad header, and it
// gives the decoder where the palette, the colour masks and the pixel data
// are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vitrolux {

constexpr std::size_t kBmpFileHeaderBytes = 14;
// The file header, the largest info header and four colour masks behind
// it: every byte that the check reads lies within this many.
constexpr std::size_t kBmpHeadersMaxBytes = kBmpFileHeaderBytes + 124 + 16;

// Uncompressed pixel data larger than this cannot be described by the
// format's 32-bit size fields.
constexpr std::uint64_t kMaxBmpPixelDataBytes = 0xFFFFFFFFu;

// The compression field's values that the import decodes.
namespace bmpcomp {
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
}  // namespace bmpcomp

struct BmpHeader {
    enum class Verdict {
        Valid,
        Empty,        // no bytes at all: loads as an empty bitmap
        ShortStream,  // not empty but shorter than the 14-byte file header
        Invalid,      // not "BM", or headers that are missing or not valid
    };
    Verdict verdict = Verdict::Invalid;
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;  // 12 for an OS/2 1.x header, 16 to 124 otherwise
    std::int32_t width = 0;
    std::int32_t height = 0;  // rows, always positive
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = bmpcomp::kRgb;
    // Direct colours: where red, green, blue and alpha sit in a 16- or
    // 32-bit pixel; an alpha mask of 0 means opaque.
    std::array<std::uint32_t, 4> masks{};
    // Palette: from paletteOffset, entries of 3 bytes (OS/2 1.x) or 4 (B, G,
    // R, unused), as many as the header announces and the space before the
    // pixel data holds, at most 2^bitCount. 0 above 8 bits a pixel.
    std::size_t paletteOffset = 0;
    int paletteEntryBytes = 4;
    std::uint32_t paletteEntries = 0;

    bool isRle() const { return compression == bmpcomp::kRle8 || compression == bmpcomp::kRle4; }
    // Bytes of one uncompressed row, padded to 4.
    std::uint64_t rowBytes() const {
        return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    }
};

// `data` is the start of the file, at least kBmpHeadersMaxBytes of it when
// the file is that long.
BmpHeader checkBmpHeader(const std::uint8_t* data, std::size_t size);

}  // namespace vitrolux
