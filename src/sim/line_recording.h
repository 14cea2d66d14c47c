// Line changes kept for a trace, packed: per change its levels, then the
// nanoseconds since the change before as a LEB128 number (one or two bytes
// at bus speeds), in blocks that never move once written, so that
// recording costs a few bytes and no copying per change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vitrolux {

class LineRecording {
public:
    void clear() {
        blocks_.clear();
        blocks_.shrink_to_fit();
        pos_ = end_ = nullptr;
    }

    void add(std::uint64_t deltaNs, std::uint8_t levels) {
        if (end_ - pos_ < kMaxRecord) [[unlikely]]
            newBlock();
        *pos_++ = levels;
        while (deltaNs >= 0x80) {
            *pos_++ = static_cast<std::uint8_t>(deltaNs | 0x80);
            deltaNs >>= 7;
        }
        *pos_++ = static_cast<std::uint8_t>(deltaNs);
        blocks_.back().used = static_cast<std::size_t>(pos_ - blocks_.back().bytes.get());
    }

    // f(deltaNs, levels) for every change, oldest first.
    template <class F>
    void forEach(F&& f) const {
        for (const Block& b : blocks_) {
            const std::uint8_t* p = b.bytes.get();
            const std::uint8_t* const end = p + b.used;
            while (p < end) {
                const std::uint8_t levels = *p++;
                std::uint64_t delta = 0;
                for (int shift = 0;; shift += 7) {
                    const std::uint8_t byte = *p++;
                    delta |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
                    if ((byte & 0x80) == 0) break;
                }
                f(delta, levels);
            }
        }
    }

private:
    static constexpr std::ptrdiff_t kMaxRecord = 1 + 10;  // levels and a 64-bit LEB128 number
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    struct Block {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t used = 0;
    };
    void newBlock() {
        blocks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes), 0});
        pos_ = blocks_.back().bytes.get();
        end_ = pos_ + kBlockBytes;
    }

    std::vector<Block> blocks_;
    std::uint8_t* pos_ = nullptr;
    std::uint8_t* end_ = nullptr;
};

}  // namespace vitrolux
