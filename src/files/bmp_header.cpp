#include "files/bmp_header.h"

namespace vitrolux {

namespace {

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// BITMAPCOREHEADER, OS/2 2.x (short and full), BITMAPINFOHEADER and its
// V2, V3, V4 and V5 extensions.
bool knownInfoSize(std::uint32_t size) {
    switch (size) {
        case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: return true;
        default: return false;
    }
}

bool knownBitCount(std::uint16_t bits) {
    switch (bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: return true;
        default: return false;
    }
}

}  // namespace

BmpHeader checkBmpHeader(const std::uint8_t* data, std::size_t size) {
    BmpHeader h;
    using V = BmpHeader::Verdict;
    if (size == 0) {
        h.verdict = V::Empty;
        return h;
    }
    if (size < kBmpFileHeaderBytes) {
        h.verdict = V::ShortStream;
        return h;
    }
    h.verdict = V::Invalid;
    if (data[0] != 'B' || data[1] != 'M') return h;
    h.dataOffset = u32(data + 10);

    const std::uint8_t* info = data + kBmpFileHeaderBytes;
    const std::size_t left = size - kBmpFileHeaderBytes;
    if (left < 4) return h;
    h.infoSize = u32(info);
    if (!knownInfoSize(h.infoSize) || left < h.infoSize) return h;

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    if (h.infoSize == 12) {
        width = u16(info + 4);
        height = u16(info + 6);
        planes = u16(info + 8);
        h.bitCount = u16(info + 10);
    } else {
        width = static_cast<std::int32_t>(u32(info + 4));
        height = static_cast<std::int32_t>(u32(info + 8));
        planes = u16(info + 12);
        h.bitCount = u16(info + 14);
        // The short OS/2 header stops before the compression field.
        h.compression = h.infoSize >= 20 ? u32(info + 16) : 0;
    }
    if (planes != 1 || !knownBitCount(h.bitCount)) return h;
    if (height < 0) {
        h.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0) return h;
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        return h;

    h.width = static_cast<std::int32_t>(width);
    h.height = static_cast<std::int32_t>(height);
    h.verdict = V::Valid;
    return h;
}

}  // namespace vitrolux
