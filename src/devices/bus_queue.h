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
// D/C changes. The counter is followed through the controller's own
// instruction table and address counter (src/pcd8544); a reset or a change
// of supply makes it unknown again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lcdlink/pin_map.h"
#include "pcd8544/description/address_counter.h"
#include "pcd8544/description/instruction.h"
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

    void forget() { functionKnown_ = xKnown_ = yKnown_ = false; }
    // A command as the controller takes it; false when it changes nothing.
    bool follow(std::uint8_t c) {
        const Instruction instruction = decodeInstruction(c, extended_);
        if (instruction == Instruction::FunctionSet) {  // the same in both sets
            extended_ = hasFlag(c, cmd::Extended);
            vertical_ = hasFlag(c, cmd::Vertical);
            functionKnown_ = true;
            return true;
        }
        if (!functionKnown_) return true;  // which set the byte belongs to is not known
        if (instruction == Instruction::SetX) return setTo(x_, xKnown_, operand(instruction, c));
        if (instruction == Instruction::SetY) return setTo(y_, yKnown_, operand(instruction, c));
        return true;
    }
    static bool setTo(std::uint8_t& value, bool& known, std::uint8_t to) {
        if (known && value == to) return false;
        value = to;
        known = true;
        return true;
    }
    void advance() {
        if (!functionKnown_ || !xKnown_ || !yKnown_) {
            xKnown_ = yKnown_ = false;  // the counter moved from somewhere not known
            return;
        }
        advanceAddress(x_, y_, vertical_);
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
    // The controller's function flags and address as the bytes sent set
    // them, each valid only while known.
    bool functionKnown_ = false, xKnown_ = false, yKnown_ = false;
    bool extended_ = false, vertical_ = false;
    std::uint8_t x_ = 0, y_ = 0;
};

}  // namespace vitrolux
