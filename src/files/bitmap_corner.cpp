/*
 * Decodes only the top left corner of a BMP through a ByteSource. checkBmpHeader judges the
 * headers read from offset zero, the corner is sized to the bitmap clipped to kColumns by kRows,
 * the palette is read, and readRows or readRunLengths fills the pixels. Every pixel starts with no
 * colour, so whatever the readers do not reach stays light. PixelReader turns row bytes into
 * colours, through the corner's palette at up to 8 bits and through Channel masks at 16 and 32
 * bits.
 */
#include "files/bitmap_corner.h"

#include <algorithm>
#include <bit>

#include "files/bmp_header.h"
#include "files/bmp_run_lengths.h"

namespace vitrolux {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        // For mask 0x7C00 the shift is 10 and max_ is 31. Scaling then rounds, so 16 becomes (16 *
        // 255 + 15) / 31 = 132. The 64-bit shift keeps a full 32-bit mask from overflowing.
        max_ = (std::uint64_t{1} << (32 - std::countl_zero(mask >> shift_))) - 1;
    }
    bool present() const { return mask_ != 0; }
    std::uint32_t operator()(std::uint32_t pixel) const {
        if (max_ == 0) return 0;
        const std::uint64_t v = (pixel & mask_) >> shift_;
        return static_cast<std::uint32_t>((v * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    int shift_ = 0;
    std::uint64_t max_ = 0;
};

class PixelReader {
public:
    // Holds the corner by reference and reads its palette, so the palette must be in place before
    // any pixel is decoded.
    PixelReader(const BmpHeader& h, const BitmapCorner& corner)
        : bits_(h.bitCount), corner_(corner), red_(h.masks[0]), green_(h.masks[1]),
          blue_(h.masks[2]), alpha_(h.masks[3]) {}

    // Pixel x of an uncompressed row.
    PixelColour operator()(const std::uint8_t* row, int x) const {
        switch (bits_) {
            // Most significant bit first: x = 10 reads byte 1, bit 5.
            case 1: return corner_.paletteColour((row[x >> 3] >> (7 - (x & 7))) & 1);
            case 4: return corner_.paletteColour((row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF);
            case 8: return corner_.paletteColour(row[x]);
            case 16: return direct(static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8));
            case 24: {  // B, G, R
                const std::uint8_t* p = row + 3 * x;
                return kOpaque | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
            }
            default: {
                const std::uint8_t* p = row + 4 * x;
                return direct(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                              std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
            }
        }
    }

private:
    std::uint32_t direct(std::uint32_t pixel) const {
        // Without an alpha mask, as with the default 16- and 32-bit masks, the pixel is opaque.
        const std::uint32_t a = alpha_.present() ? alpha_(pixel) : 0xFF;
        return a << 24 | red_(pixel) << 16 | green_(pixel) << 8 | blue_(pixel);
    }

    int bits_;
    const BitmapCorner& corner_;
    Channel red_, green_, blue_, alpha_;
};

std::vector<std::uint32_t> readPalette(ByteSource& source, const BmpHeader& h) {
    std::vector<std::uint8_t> bytes(std::size_t{h.paletteEntries} * h.paletteEntryBytes);
    const long long got = source.readAt(h.paletteOffset, bytes.data(), bytes.size());
    std::vector<std::uint32_t> palette;
    // Only whole entries that the read returned become colours: with 4-byte entries, 10 bytes read
    // give 2 entries. A failed read gives an empty palette, and its indexes then have no colour.
    for (std::size_t i = 0; got > 0 && (i + 1) * h.paletteEntryBytes <= std::size_t(got); ++i) {
        const std::uint8_t* e = bytes.data() + i * h.paletteEntryBytes;  // B, G, R
        palette.push_back(kOpaque | std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0]);
    }
    return palette;
}

// Uncompressed: of each of the corner's rows, only its first bytes. A row
// that the file does not reach, in part or whole, stays without colour.
ImportError readRows(ByteSource& source, const BmpHeader& h, BitmapCorner& corner) {
    const PixelReader pixel(h, corner);
    // Only the bytes that cover the corner's width are read: 84 pixels at 4 bits need (336 + 7) /
    // 8 = 42.
    const std::size_t need = (static_cast<std::size_t>(corner.width) * h.bitCount + 7) / 8;
    std::vector<std::uint8_t> row(need);
    for (int y = 0; y < corner.height; ++y) {
        // A bottom-up file keeps corner row 0 last: with a header height of 100 it is file row 99.
        const std::uint64_t fileRow = h.topDown ? y : static_cast<std::uint64_t>(h.height) - 1 - y;
        const long long got = source.readAt(h.dataOffset + fileRow * h.rowBytes(), row.data(), need);
        if (got < 0) return ImportError::StreamRead;
        const auto haveBits = static_cast<std::uint64_t>(got) * 8;
        // Only pixels whose bits were all read get a colour: 5 bytes at 24 bits cover pixel 0 but
        // not pixel 1.
        for (int x = 0; x < corner.width && std::uint64_t(x + 1) * h.bitCount <= haveBits; ++x)
            corner.pixels[static_cast<std::size_t>(y) * corner.width + x] = pixel(row.data(), x);
    }
    return ImportError::None;
}

}  // namespace

BitmapDecode decodeBitmapCorner(ByteSource& source) {
    BitmapDecode result;
    std::uint8_t head[kBmpHeadersMaxBytes];
    const long long got = source.readAt(0, head, sizeof head);
    if (got < 0) {
        result.error = ImportError::StreamRead;
        return result;
    }
    const BmpHeader h = checkBmpHeader(head, static_cast<std::size_t>(got));
    switch (h.verdict) {
        case BmpHeader::Verdict::Empty: return result;  // an empty bitmap, all light
        case BmpHeader::Verdict::ShortStream: result.error = ImportError::StreamRead; return result;
        case BmpHeader::Verdict::Invalid: result.error = ImportError::BadBitmap; return result;
        case BmpHeader::Verdict::Valid: break;
    }
    // Pixel data that starts at or past the end of the file: there is no
    // picture, only headers. Run-length data is read through, so it has a
    // limit of its own.
    const std::uint64_t size = source.size();
    // The first test keeps the subtraction from wrapping.
    if (h.dataOffset >= size || (h.isRle() && size - h.dataOffset > kMaxRleDataBytes)) {
        result.error = ImportError::BadBitmap;
        return result;
    }

    BitmapCorner& corner = result.corner;
    corner.width = std::min<int>(h.width, kColumns);
    corner.height = std::min<int>(h.height, kRows);
    corner.oneBit = h.bitCount == 1;
    corner.palette = readPalette(source, h);
    corner.pixels.assign(static_cast<std::size_t>(corner.width) * corner.height, std::nullopt);
    result.error = h.isRle() ? readRunLengths(source, h, corner) : readRows(source, h, corner);
    // A failed read drops the part-filled corner, so the caller gets the error with an empty
    // corner.
    if (result.error != ImportError::None) result.corner = BitmapCorner{};
    return result;
}

PixelColour twoLevelColour(const BitmapCorner& corner, int x, int y) {
    const PixelColour c = corner.at(x, y);
    if (corner.oneBit) return c;
    return becomesBlack(c) ? 0xFF000000u : 0xFFFFFFFFu;
}

PixelGrid gridFromCorner(const BitmapCorner& corner) {
    return gridFromBitmap(corner.width, corner.height,
                          [&corner](int x, int y) { return twoLevelColour(corner, x, y); });
}

}  // namespace vitrolux
