// The PCD8544 behind its serial interface: registers, display RAM and the
// meaning of each received byte, in both instruction sets. The line-level
// side (clock edges, chip enable, reset and supply) is VirtualModule's.
#pragma once

#include <cstdint>

#include "model/picture.h"
#include "pcd8544/description/address_counter.h"

namespace vitrolux {

// The controller's registers. The defaults are its reset state: power-down,
// horizontal addressing, basic instruction set, display blank, X = Y = 0,
// TC = 0, BS = 0, Vop = 0 (high-voltage generator off).
struct Pcd8544Registers {
    bool PD = true;   // power-down
    bool V = false;   // vertical addressing
    bool H = false;   // extended instruction set
    bool D = false;   // display control D and E: blank, normal, all on, inverse
    bool E = false;
    std::uint8_t X = 0;    // 7 bits as received; 0..83 address the RAM
    std::uint8_t Y = 0;    // 3 bits as received; 0..5 address the RAM
    std::uint8_t Vop = 0;  // 7 bits
    std::uint8_t TC = 0;   // temperature coefficient, 2 bits
    std::uint8_t BS = 0;   // bias system, 3 bits
    bool operator==(const Pcd8544Registers&) const = default;
};

enum class DisplayMode : std::uint8_t { Blank, Normal, AllOn, Inverse };

DisplayMode displayMode(const Pcd8544Registers& r);

// A command byte's effect on the registers; false when the chip ignores it
// (no instruction in the current set).
bool applyCommand(Pcd8544Registers& r, std::uint8_t byte);

class Pcd8544Controller {
public:
    // One whole byte as the eighth clock edge completes it; dc is the D/C
    // level read with that edge.
    void receive(std::uint8_t byte, bool dc) {
        if (dc)
            writeRam(byte);
        else
            command(byte);
    }

    // RES: registers to the reset state. The RAM keeps its contents.
    void reset() { regs_ = Pcd8544Registers{}; }

    // Registers and RAM as a fresh supply leaves them: whatever the cells
    // settle to, here noise drawn from `seed`.
    void scramble(std::uint32_t seed);

    const Pcd8544Registers& registers() const { return regs_; }
    const LcdRam& ram() const { return ram_; }
    // Command bytes that match no instruction, or a reserved one: ignored.
    std::uint64_t ignoredCommands() const { return ignored_; }

private:
    void command(std::uint8_t byte) {
        if (!applyCommand(regs_, byte)) ++ignored_;  // reserved or undefined in the current set
    }
    void writeRam(std::uint8_t byte) {
        // X 84..127 and Y 6, 7 can be sent but address no cell: the byte is
        // dropped, and the counter moves on by its usual rule, re-entering
        // the RAM at the next wrap.
        if (addressInRam(regs_.X, regs_.Y)) ram_[regs_.Y * kColumns + regs_.X] = byte;
        advance();
    }
    void advance() { advanceAddress(regs_.X, regs_.Y, regs_.V); }

    Pcd8544Registers regs_;
    LcdRam ram_{};
    std::uint64_t ignored_ = 0;
};

}  // namespace vitrolux
