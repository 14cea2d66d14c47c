#include "files/bitmap_corner.h"

#include <algorithm>
#include <bit>

#include "files/bmp_header.h"

namespace vitrolux {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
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
    PixelReader(const BmpHeader& h, const std::vector<std::uint32_t>& palette)
        : bits_(h.bitCount), palette_(palette), red_(h.masks[0]), green_(h.masks[1]),
          blue_(h.masks[2]), alpha_(h.masks[3]) {}

    PixelColour indexed(std::uint32_t index) const {
        if (index >= palette_.size()) return std::nullopt;
        return palette_[index];
    }

    // Pixel x of an uncompressed row.
    PixelColour operator()(const std::uint8_t* row, int x) const {
        switch (bits_) {
            case 1: return indexed((row[x >> 3] >> (7 - (x & 7))) & 1);
            case 4: return indexed((row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF);
            case 8: return indexed(row[x]);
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
        const std::uint32_t a = alpha_.present() ? alpha_(pixel) : 0xFF;
        return a << 24 | red_(pixel) << 16 | green_(pixel) << 8 | blue_(pixel);
    }

    int bits_;
    const std::vector<std::uint32_t>& palette_;
    Channel red_, green_, blue_, alpha_;
};

std::vector<std::uint32_t> readPalette(ByteSource& source, const BmpHeader& h) {
    std::vector<std::uint8_t> bytes(std::size_t{h.paletteEntries} * h.paletteEntryBytes);
    const long long got = source.readAt(h.paletteOffset, bytes.data(), bytes.size());
    std::vector<std::uint32_t> palette;
    for (std::size_t i = 0; got > 0 && (i + 1) * h.paletteEntryBytes <= std::size_t(got); ++i) {
        const std::uint8_t* e = bytes.data() + i * h.paletteEntryBytes;  // B, G, R
        palette.push_back(kOpaque | std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0]);
    }
    return palette;
}

// Uncompressed: of each of the corner's rows, only its first bytes. A row
// that the file does not reach, in part or whole, stays without colour.
ImportError readRows(ByteSource& source, const BmpHeader& h, BitmapCorner& corner) {
    const PixelReader pixel(h, corner.palette);
    const std::size_t need = (static_cast<std::size_t>(corner.width) * h.bitCount + 7) / 8;
    std::vector<std::uint8_t> row(need);
    for (int y = 0; y < corner.height; ++y) {
        const std::uint64_t fileRow = h.topDown ? y : static_cast<std::uint64_t>(h.height) - 1 - y;
        const long long got = source.readAt(h.dataOffset + fileRow * h.rowBytes(), row.data(), need);
        if (got < 0) return ImportError::StreamRead;
        const auto haveBits = static_cast<std::uint64_t>(got) * 8;
        for (int x = 0; x < corner.width && std::uint64_t(x + 1) * h.bitCount <= haveBits; ++x)
            corner.pixels[static_cast<std::size_t>(y) * corner.width + x] = pixel(row.data(), x);
    }
    return ImportError::None;
}

// Reads a byte stream through a small buffer; bytes that are skipped are
// never read.
class StreamReader {
public:
    StreamReader(ByteSource& source, std::uint64_t from)
        : source_(source), next_(from), end_(source.size()), buffer_(64 * 1024) {}

    bool take(std::uint8_t& byte) {
        if (at_ == length_ && !refill()) return false;
        byte = buffer_[at_++];
        return true;
    }
    void skip(std::uint64_t count) {
        if (count <= length_ - at_) {
            at_ += static_cast<std::size_t>(count);
            return;
        }
        next_ += count - (length_ - at_);
        at_ = length_ = 0;
    }
    // The bytes read but not yet taken, refilled when there are none.
    const std::uint8_t* window(std::size_t& count) {
        if (at_ == length_) refill();
        count = length_ - at_;
        return buffer_.data() + at_;
    }
    void advance(std::size_t count) { at_ += count; }
    bool failed() const { return failed_; }

private:
    bool refill() {
        if (next_ >= end_) return false;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), end_ - next_));
        const long long got = source_.readAt(next_, buffer_.data(), want);
        if (got <= 0) {
            failed_ = got < 0;
            return false;
        }
        next_ += static_cast<std::uint64_t>(got);
        at_ = 0;
        length_ = static_cast<std::size_t>(got);
        return true;
    }

    ByteSource& source_;
    std::uint64_t next_;  // file offset of the byte after the buffer
    std::uint64_t end_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t length_ = 0;
    bool failed_ = false;
};

// Below the corner nothing is decoded, only the commands followed, straight
// through the buffer. Returns where a command crosses the buffer's end, at
// the end of the bitmap and at the corner's first row.
void skipBelowCorner(StreamReader& in, bool rle8, std::int64_t firstCornerRow, std::int64_t& x,
                     std::int64_t& row) {
    std::size_t count = 0;
    const std::uint8_t* p = in.window(count);
    std::size_t i = 0;
    while (i + 4 <= count && row < firstCornerRow) {
        const std::uint8_t n = p[i];
        const std::uint8_t code = p[i + 1];
        if (n > 0) {
            x += n;
            i += 2;
        } else if (code == 0) {
            x = 0;
            ++row;
            i += 2;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            x += p[i + 2];
            row += p[i + 3];
            i += 4;
        } else {
            const std::size_t bytes = rle8 ? code : (code + 1) / 2;
            const std::size_t next = i + 2 + bytes + (bytes & 1);
            if (next > count) break;
            x += code;
            i = next;
        }
    }
    in.advance(i);
}

// RLE8 and RLE4, bottom-up: the corner's rows are the last ones, so the
// stream is read through, but only their pixels are decoded. Pixels that
// the stream skips or never reaches stay without colour.
ImportError readRunLengths(ByteSource& source, const BmpHeader& h, BitmapCorner& corner) {
    const PixelReader pixel(h, corner.palette);
    const bool rle8 = h.compression == bmpcomp::kRle8;
    const std::int64_t firstCornerRow = std::int64_t{h.height} - corner.height;  // counted from the bottom
    StreamReader in(source, h.dataOffset);
    std::int64_t x = 0;
    std::int64_t row = 0;
    auto put = [&](std::int64_t at, std::uint32_t index) {
        if (at < corner.width)
            corner.pixels[static_cast<std::size_t>(h.height - 1 - row) * corner.width + at] = pixel.indexed(index);
    };
    auto inCorner = [&] { return row >= firstCornerRow && x < corner.width; };

    std::uint8_t count = 0;
    std::uint8_t code = 0;
    while (row < h.height) {
        if (row < firstCornerRow) skipBelowCorner(in, rle8, firstCornerRow, x, row);
        if (row >= h.height || !in.take(count) || !in.take(code)) break;
        if (count > 0) {  // a run of `count` pixels: one index, or two nibbles alternating
            if (inCorner())
                for (int k = 0; k < count; ++k)
                    put(x + k, rle8 ? code : (k % 2 == 0 ? code >> 4 : code & 0xF));
            x += count;
        } else if (code == 0) {  // end of line
            x = 0;
            ++row;
        } else if (code == 1) {  // end of bitmap
            break;
        } else if (code == 2) {  // move right and up
            std::uint8_t dx = 0;
            std::uint8_t dy = 0;
            if (!in.take(dx) || !in.take(dy)) break;
            x += dx;
            row += dy;
        } else {  // `code` literal pixels, padded to a whole 16-bit word
            const int bytes = rle8 ? code : (code + 1) / 2;
            const int padded = bytes + (bytes & 1);
            if (!inCorner()) {
                in.skip(padded);
            } else {
                std::uint8_t b = 0;
                for (int i = 0; i < padded && in.take(b); ++i) {
                    if (rle8) {
                        if (i < code) put(x + i, b);
                    } else {
                        if (2 * i < code) put(x + 2 * i, b >> 4);
                        if (2 * i + 1 < code) put(x + 2 * i + 1, b & 0xF);
                    }
                }
            }
            x += code;
        }
    }
    return in.failed() ? ImportError::StreamRead : ImportError::None;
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
