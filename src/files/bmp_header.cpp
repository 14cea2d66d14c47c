#include "files/bmp_header.h"

#include <algorithm>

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

// OS/2 2.x headers give compression 3 and 4 other meanings (Huffman 1D,
// RLE24), which the import does not decode.
bool isOs2v2(std::uint32_t infoSize) { return infoSize == 16 || infoSize == 64; }

bool decodableCompression(const BmpHeader& h) {
    const bool direct = h.bitCount == 16 || h.bitCount == 32;
    switch (h.compression) {
        case bmpcomp::kRgb: return true;
        // Run-length data always runs bottom-up.
        case bmpcomp::kRle8: return h.bitCount == 8 && !h.topDown;
        case bmpcomp::kRle4: return h.bitCount == 4 && !h.topDown;
        case bmpcomp::kBitFields:
        case bmpcomp::kAlphaBitFields: return direct && !isOs2v2(h.infoSize);
        default: return false;
    }
}

// The info header's size, dimensions, bit count and compression; false
// for a header that is not valid. `coloursUsed`: the palette it announces.
bool readInfoHeader(const std::uint8_t* info, std::size_t left, BmpHeader& h,
                    std::uint32_t& coloursUsed) {
    if (left < 4) return false;
    h.infoSize = u32(info);
    if (!knownInfoSize(h.infoSize) || left < h.infoSize) return false;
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
        // The short OS/2 2.x header stops before the compression field.
        h.compression = h.infoSize >= 20 ? u32(info + 16) : bmpcomp::kRgb;
        coloursUsed = h.infoSize >= 36 ? u32(info + 32) : 0;
    }
    if (planes != 1 || !knownBitCount(h.bitCount)) return false;
    if (height < 0) {
        h.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0 || height > INT32_MAX) return false;
    h.width = static_cast<std::int32_t>(width);
    h.height = static_cast<std::int32_t>(height);
    return true;
}

// Colour masks: in the header from V2 on, else behind a 40-byte header
// when the compression asks for them, else the defaults (5-5-5, 8-8-8).
// `masksAfter`: the bytes they take behind the header; false when the file
// stops before them.
bool readMasks(const std::uint8_t* info, std::size_t left, BmpHeader& h, std::size_t& masksAfter) {
    masksAfter = 0;
    if (h.bitCount == 16) h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (h.bitCount == 32) h.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    if (h.compression != bmpcomp::kBitFields && h.compression != bmpcomp::kAlphaBitFields)
        return true;
    const bool withAlpha =
        h.infoSize >= 56 || (h.infoSize == 40 && h.compression == bmpcomp::kAlphaBitFields);
    const std::uint8_t* masks = info + 40;
    if (h.infoSize == 40) {
        masksAfter = withAlpha ? 16 : 12;
        if (left < h.infoSize + masksAfter) return false;
    }
    h.masks = {u32(masks), u32(masks + 4), u32(masks + 8), withAlpha ? u32(masks + 12) : 0};
    return true;
}

// The palette's entries: as many as announced, at most 2^bitCount, and no
// more than the room before the pixel data (some OS/2 writers make a
// shorter palette than they announce).
void placePalette(BmpHeader& h, std::uint32_t coloursUsed) {
    if (h.bitCount > 8) return;
    h.paletteEntryBytes = h.infoSize == 12 ? 3 : 4;
    const std::uint32_t most = 1u << h.bitCount;
    const std::uint32_t announced = coloursUsed != 0 ? std::min(coloursUsed, most) : most;
    const std::uint32_t room =
        static_cast<std::uint32_t>((h.dataOffset - h.paletteOffset) / h.paletteEntryBytes);
    h.paletteEntries = std::min(announced, room);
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
    std::uint32_t coloursUsed = 0;
    if (!readInfoHeader(info, left, h, coloursUsed) || !decodableCompression(h)) return h;
    if (!h.isRle() && h.rowBytes() * static_cast<std::uint64_t>(h.height) > kMaxBmpPixelDataBytes)
        return h;
    std::size_t masksAfter = 0;
    if (!readMasks(info, left, h, masksAfter)) return h;
    h.paletteOffset = kBmpFileHeaderBytes + h.infoSize + masksAfter;
    // Pixel data that would overlap the headers: not a bitmap.
    if (h.dataOffset < h.paletteOffset) return h;
    placePalette(h, coloursUsed);
    h.verdict = V::Valid;
    return h;
}

}  // namespace vitrolux
