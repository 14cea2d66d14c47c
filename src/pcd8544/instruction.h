// The PCD8544's instruction table: what a command byte (D/C low) means in
// the instruction set that bit H selects.
#pragma once

#include <cstdint>

namespace vitrolux {

enum class Instruction : std::uint8_t {
    Nop,                 // both sets: 0000 0000
    FunctionSet,         // both sets: 0010 0 PD V H
    DisplayControl,      // H = 0: 0000 1 D 0 E
    SetY,                // H = 0: 0100 0 Y2 Y1 Y0
    SetX,                // H = 0: 1 X6..X0
    TemperatureControl,  // H = 1: 0000 01 TC1 TC0
    BiasSystem,          // H = 1: 0001 0 BS2 BS1 BS0
    SetVop,              // H = 1: 1 Vop6..Vop0
    Reserved,            // anything else: the chip ignores it
};

constexpr Instruction decodeInstruction(std::uint8_t b, bool extended) {
    if (b == 0x00) return Instruction::Nop;
    if ((b & 0xF8) == 0x20) return Instruction::FunctionSet;
    if (!extended) {
        if ((b & 0x80) != 0) return Instruction::SetX;
        if ((b & 0xF8) == 0x40) return Instruction::SetY;
        // DB1 must be 0; with it set the code is no display mode.
        if ((b & 0xFA) == 0x08) return Instruction::DisplayControl;
    } else {
        if ((b & 0x80) != 0) return Instruction::SetVop;
        if ((b & 0xF8) == 0x10) return Instruction::BiasSystem;
        if ((b & 0xFC) == 0x04) return Instruction::TemperatureControl;
    }
    return Instruction::Reserved;
}

}  // namespace vitrolux
