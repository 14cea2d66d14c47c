// A PCD8544 module emulated on the port's six data lines, as its data sheet
// describes the chip rather than as our sender happens to drive it:
//
// - VDD low: nothing works, the glass is clear. VDD rising leaves registers
//   and RAM undefined (noise) until RES goes low.
// - RES low: reset state, and a byte in transit is lost. While RES is low
//   the serial interface ignores the clock.
// - SCE high: clock ignored, bit count restarted. With SCE low, SDIN is
//   sampled on each rising SCLK edge, most significant bit first; D/C is
//   read with the eighth bit, which completes the byte.
//
// One write may move several lines; they take effect in the order VDD,
// RES, SCE, then the clock edge with the new SDIN and D/C levels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lcdlink/lcd_glass.h"
#include "lcdlink/line_driver.h"
#include "lcdlink/pcd8544_controller.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class VirtualModule : public PortDevice {
public:
    // Told when the port that reaches the module opens or closes (the
    // window that shows the module hangs here).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void moduleOpened(VirtualModule& module) = 0;
        virtual void moduleClosed(VirtualModule& module) = 0;
    };

    // `noiseSeed` draws the undefined RAM after each power-up.
    explicit VirtualModule(std::uint32_t noiseSeed = 0x6B43A9B5u) : seed_(noiseSeed) {}

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override {
        const std::uint32_t v = value;
        const std::uint32_t changed = lines_ ^ v;
        lines_ = v;
        ++changes_;
        if ((changed & (pin::VDD | pin::RES | pin::SCE)) != 0) powerResetOrEnable(changed);
        // Clock edges come in a data-dependent mix with SDIN changes, so
        // the bit is shifted in without a branch: edge is 1 on a rising
        // SCLK edge that the interface listens to, else 0.
        const std::uint32_t edge = (changed & v & pin::SCLK) & listening_;
        shift_ = (shift_ << edge) | (edge & (v >> 1));  // SDIN is bit 1
        bits_ += edge;
        if (bits_ == 8) byteComplete();
    }
    void writeControl(std::uint8_t) override {}  // drives no module line
    void setMode(std::uint8_t) override {}

    void setListener(std::unique_ptr<Listener> listener) { listener_ = std::move(listener); }
    bool isOpen() const { return open_; }

    // The data register as last written (line masks in pin::).
    std::uint8_t lines() const { return static_cast<std::uint8_t>(lines_); }
    bool line(std::uint8_t mask) const { return (lines_ & mask) != 0; }

    bool supplied() const { return line(pin::VDD); }
    // Registers known: RES went low since the supply rose.
    bool defined() const { return defined_; }
    // Bits of the byte in transit, 0..7.
    int pendingBits() const { return static_cast<int>(bits_); }
    // Whole bytes taken in (commands and data) since the object was made.
    std::uint64_t bytesReceived() const { return bytes_; }
    // Moves on every write; a view repaints only when it has moved.
    std::uint64_t changeCount() const { return changes_; }

    const Pcd8544Registers& registers() const { return chip_.registers(); }
    const LcdRam& ram() const { return chip_.ram(); }
    std::uint64_t ignoredCommands() const { return chip_.ignoredCommands(); }

    void renderGlass(GlassImage& out) const {
        vitrolux::renderGlass({supplied(), defined_, &chip_.registers(), &chip_.ram()}, out);
    }

private:
    void powerResetOrEnable(std::uint32_t changed);
    void byteComplete() {
        bits_ = 0;
        ++bytes_;
        chip_.receive(static_cast<std::uint8_t>(shift_), (lines_ & pin::DC) != 0);
    }
    void restartByte() {
        bits_ = 0;
        shift_ = 0;
    }

    Pcd8544Controller chip_;
    std::unique_ptr<Listener> listener_;
    std::uint32_t seed_;
    std::uint64_t bytes_ = 0;
    std::uint64_t changes_ = 0;
    std::uint32_t lines_ = 0;
    std::uint32_t shift_ = 0;
    std::uint32_t bits_ = 0;
    std::uint32_t listening_ = 0;  // 1 while supplied, RES high and SCE low
    bool defined_ = false;
    bool open_ = false;
};

}  // namespace vitrolux
