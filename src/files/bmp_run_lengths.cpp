#include "files/bmp_run_lengths.h"

#include <algorithm>

namespace vitrolux {

namespace {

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

}  // namespace

ImportError readRunLengths(ByteSource& source, const BmpHeader& h, BitmapCorner& corner) {
    const bool rle8 = h.compression == bmpcomp::kRle8;
    const std::int64_t firstCornerRow = std::int64_t{h.height} - corner.height;  // counted from the bottom
    StreamReader in(source, h.dataOffset);
    std::int64_t x = 0;
    std::int64_t row = 0;
    auto put = [&](std::int64_t at, std::uint32_t index) {
        if (at < corner.width)
            corner.pixels[static_cast<std::size_t>(h.height - 1 - row) * corner.width + at] =
                corner.paletteColour(index);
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

}  // namespace vitrolux
