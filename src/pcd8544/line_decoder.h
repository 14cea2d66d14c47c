// What a PCD8544 makes of its six lines, as its data sheet describes the
// serial interface, told to a sink as it happens:
//
// - VDD changes: a byte in transit is lost. A rising supply leaves the
//   registers undefined until RES goes low.
// - RES low while supplied: reset. A byte in transit is lost, and while RES
//   stays low the interface ignores the clock.
// - SCE high: clock ignored, bit count restarted (a byte in transit is lost).
//   With SCE low, SDIN is sampled on each rising SCLK edge, most
//   significant bit first; D/C is read with the eighth bit, which completes
//   the byte.
//
// One write may move several lines; they take effect in the order VDD, RES,
// SCE, then the clock edge with the new SDIN and D/C levels.
//
// The virtual module, the bus devices and the capture replay all decode
// through this one class. The sink is a template parameter so that the
// per-write path stays free of indirect calls; it needs:
//   void supplyChanged(bool on);
//   void resetEntered();                         // RES went low while supplied
//   void byteReceived(std::uint8_t byte, bool dc);
//   void byteCut(int bits, ByteCutCause cause);  // 1..7 bits lost
// and may have, where it follows the reset line itself (bus devices):
//   void resetLeft();                            // RES went high while supplied
#pragma once

#include <cstddef>
#include <cstdint>

#include "lcdlink/pin_map.h"

namespace vitrolux {

enum class ByteCutCause : std::uint8_t { Supply, Reset, ChipEnable };

// The lines as last written and the byte being shifted in. A caller that
// takes a run of clock and data changes while the interface listens may
// shift them in on a copy held in registers and put it back.
struct LineDecoderShift {
    std::uint32_t lines = 0;
    std::uint32_t shift = 0;
    std::uint32_t bits = 0;
    // SDIN shifted in on a rising SCLK edge that the interface listens to
    // (`edge` 1; 0 shifts nothing). True once it completes the byte, with
    // the count back at 0.
    bool shiftIn(std::uint32_t edge, std::uint32_t v) {
        shift = (shift << edge) | (edge & (v >> 1));  // SDIN is bit 1
        bits += edge;
        if (bits != 8) return false;
        bits = 0;
        return true;
    }
};

template <class Sink>
class LineDecoder {
public:
    explicit LineDecoder(Sink& sink) : sink_(sink) {}

    void write(std::uint8_t value) { write(&value, 1); }

    // Several writes in order, as write() one after the other. The state
    // stays in locals across the run, so the compiler keeps it in registers
    // although the sink may touch memory; it is stored back before every
    // call into the sink.
    void write(const std::uint8_t* values, std::size_t count) {
        LineDecoderShift s = s_;
        std::uint32_t listening = listening_;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t v = values[i];
            const std::uint32_t changed = s.lines ^ v;
            s.lines = v;
            if ((changed & (pin::VDD | pin::RES | pin::SCE)) != 0) {
                s_ = s;
                powerResetOrEnable(changed);
                s = s_;
                listening = listening_;
            }
            // Clock edges come in a data-dependent mix with SDIN changes, so
            // the bit is shifted in without a branch: edge is 1 on a rising
            // SCLK edge that the interface listens to, else 0.
            const std::uint32_t edge = (changed & v & pin::SCLK) & listening;
            if (s.shiftIn(edge, v)) {
                s_ = s;
                sink_.byteReceived(static_cast<std::uint8_t>(s.shift), (v & pin::DC) != 0);
            }
        }
        s_ = s;
    }

    const LineDecoderShift& shiftState() const { return s_; }
    void setShiftState(const LineDecoderShift& s) { s_ = s; }

    // The lines as last written (masks in pin::).
    std::uint8_t lines() const { return static_cast<std::uint8_t>(s_.lines); }
    // Bits of the byte in transit, 0..7.
    int pendingBits() const { return static_cast<int>(s_.bits); }
    // Supplied, out of reset and enabled: clock edges shift bits in.
    bool listening() const { return listening_ != 0; }

private:
    void powerResetOrEnable(std::uint32_t changed) {
        const bool vdd = (s_.lines & pin::VDD) != 0;
        const bool res = (s_.lines & pin::RES) != 0;
        const bool sce = (s_.lines & pin::SCE) != 0;
        const bool wasInReset = inReset_;
        if ((changed & pin::VDD) != 0) {
            restartByte(ByteCutCause::Supply);
            inReset_ = false;
            sink_.supplyChanged(vdd);
        }
        inReset_ = vdd && !res;
        // Entered also when the supply rises with RES already low.
        if (inReset_ && (!wasInReset || (changed & pin::VDD) != 0)) {
            restartByte(ByteCutCause::Reset);
            sink_.resetEntered();
        }
        if constexpr (requires(Sink& s) { s.resetLeft(); }) {
            if (wasInReset && vdd && res) sink_.resetLeft();
        }
        if ((changed & pin::SCE) != 0 && sce) restartByte(ByteCutCause::ChipEnable);
        listening_ = vdd && res && !sce ? 1 : 0;
    }
    void restartByte(ByteCutCause cause) {
        if (s_.bits != 0) sink_.byteCut(static_cast<int>(s_.bits), cause);
        s_.bits = 0;
        s_.shift = 0;
    }

    Sink& sink_;
    LineDecoderShift s_;
    std::uint32_t listening_ = 0;  // 1 while supplied, RES high and SCE low
    bool inReset_ = false;
};

}  // namespace vitrolux
