// What a bus device makes of the six lines: the data-register writes go
// through the module's own line decoder, and what the controller would take
// from them is queued in order as steps: the supply and reset levels, and
// runs of complete bytes with one D/C level. Both SPI devices send these
// steps; a byte cut short by the sender is dropped, as the controller drops
// it.
//
// An address command that sets the RAM address to where the controller's
// own address counter already points changes nothing and is left out, so
// that a whole frame (row by row, each row behind its own set-address
// commands) becomes one command run and one data run: fewer transfers and
// D/C changes. The counter is followed as the data sheet has it (X then Y
// in horizontal addressing, Y then X in vertical, wrapping at 84 x 6); a
// reset or a change of supply makes it unknown again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lcdlink/pin_map.h"
#include "pcd8544/line_decoder.h"

namespace vitrolux {

struct BusStep {
    enum class Kind : std::uint8_t { Lines, Bytes };
    Kind kind;
    // Lines: the VDD and RES levels (masks in pin::). Bytes: the D/C level.
    std::uint8_t levels;
    std::uint32_t first;  // Bytes: where the run starts in bytes()
    std::uint32_t count;
};

class BusQueue {
public:
    BusQueue() {
        steps_.reserve(64);
        bytes_.reserve(1024);
    }

    void write(std::uint8_t value) { decoder_.write(value); }
    void write(const std::uint8_t* values, std::size_t count) { decoder_.write(values, count); }

    const std::vector<BusStep>& steps() const { return steps_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    bool empty() const { return steps_.empty(); }
    void clear() {
        steps_.clear();
        bytes_.clear();
    }

private:
    friend class LineDecoder<BusQueue>;

    void supplyChanged(bool) {
        forget();
        pushLines();
    }
    void resetEntered() {
        forget();
        pushLines();
    }
    void resetLeft() { pushLines(); }
    void byteReceived(std::uint8_t byte, bool dc) {
        if (dc)
            advance();
        else if (!follow(byte))
            return;  // the address is already there
        const std::uint8_t level = dc ? pin::DC : 0;
        if (steps_.empty() || steps_.back().kind != BusStep::Kind::Bytes ||
            steps_.back().levels != level)
            steps_.push_back({BusStep::Kind::Bytes, level,
                              static_cast<std::uint32_t>(bytes_.size()), 0});
        bytes_.push_back(byte);
        ++steps_.back().count;
    }
    void byteCut(int, ByteCutCause) {}

    static constexpr int kColumns = 84, kBanks = 6;
    void forget() { h_ = v_ = x_ = y_ = -1; }
    // A command as the controller takes it; false when it changes nothing.
    bool follow(std::uint8_t c) {
        if ((c & 0xF8) == 0x20) {  // function set: PD, V, H
            h_ = c & 1;
            v_ = (c >> 1) & 1;
            return true;
        }
        if (h_ != 0) return true;  // extended set, or not known
        if ((c & 0x80) != 0) {
            const int x = c & 0x7F;
            if (x >= kColumns) return (x_ = -1), true;
            if (x == x_) return false;
            x_ = x;
        } else if ((c & 0xC0) == 0x40) {
            const int y = c & 0x3F;
            if (y >= kBanks) return (y_ = -1), true;
            if (y == y_) return false;
            y_ = y;
        }
        return true;
    }
    void advance() {
        if (x_ < 0 || y_ < 0 || v_ < 0) {
            x_ = y_ = -1;  // the counter moved from somewhere not known
            return;
        }
        if (v_ == 0) {
            if (++x_ == kColumns) x_ = 0, y_ = (y_ + 1) % kBanks;
        } else if (++y_ == kBanks) {
            y_ = 0, x_ = (x_ + 1) % kColumns;
        }
    }

    void pushLines() {
        auto levels = static_cast<std::uint8_t>(decoder_.lines() & (pin::VDD | pin::RES));
        if ((levels & pin::VDD) == 0) levels = 0;  // no high level into an unsupplied module
        if (levels == driven_) return;  // a supply rise with RES low is also a reset
        driven_ = levels;
        steps_.push_back({BusStep::Kind::Lines, driven_, 0, 0});
    }

    LineDecoder<BusQueue> decoder_{*this};
    std::vector<BusStep> steps_;
    std::vector<std::uint8_t> bytes_;
    std::uint8_t driven_ = 0;
    int h_ = -1, v_ = -1, x_ = -1, y_ = -1;  // -1: not known
};

}  // namespace vitrolux
