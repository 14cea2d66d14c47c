// The PCD8544's instruction table: each instruction's opcode bits, the set
// that knows it and the operand bits left over, and the command bytes the
// program sends. What a command byte (D/C low) means depends on the
// instruction set that bit H selects.
#pragma once

#include <array>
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

enum class InstructionSet : std::uint8_t { Both, Basic, Extended };

// A byte is the instruction when (byte & opcodeMask) == opcode in a set that
// knows it; the bits outside the mask are its operand. DisplayControl's
// mask takes DB1 in, which must be 0.
struct InstructionCode {
    Instruction instruction;
    InstructionSet set;
    std::uint8_t opcodeMask;
    std::uint8_t opcode;
};

inline constexpr std::array<InstructionCode, 8> kInstructionTable{{
    {Instruction::Nop, InstructionSet::Both, 0xFF, 0x00},
    {Instruction::FunctionSet, InstructionSet::Both, 0xF8, 0x20},
    {Instruction::DisplayControl, InstructionSet::Basic, 0xFA, 0x08},
    {Instruction::SetY, InstructionSet::Basic, 0xF8, 0x40},
    {Instruction::SetX, InstructionSet::Basic, 0x80, 0x80},
    {Instruction::TemperatureControl, InstructionSet::Extended, 0xFC, 0x04},
    {Instruction::BiasSystem, InstructionSet::Extended, 0xF8, 0x10},
    {Instruction::SetVop, InstructionSet::Extended, 0x80, 0x80},
}};

constexpr const InstructionCode& instructionCode(Instruction instruction) {
    for (const InstructionCode& code : kInstructionTable)
        if (code.instruction == instruction) return code;
    return kInstructionTable[0];  // Reserved has no code; never asked for
}

constexpr Instruction decodeInstruction(std::uint8_t b, bool extended) {
    const InstructionSet current = extended ? InstructionSet::Extended : InstructionSet::Basic;
    for (const InstructionCode& code : kInstructionTable)
        if ((code.set == InstructionSet::Both || code.set == current) && (b & code.opcodeMask) == code.opcode)
            return code.instruction;
    return Instruction::Reserved;
}

// The operand bits of a byte that is `instruction`: X, Y, Vop, TC, BS, or
// the flags of function set (PD V H) and display control (D E).
constexpr std::uint8_t operand(Instruction instruction, std::uint8_t b) {
    return static_cast<std::uint8_t>(b & ~instructionCode(instruction).opcodeMask);
}

// The command bytes the program sends, built from the table.
namespace cmd {
// Function set's flags (understood in both sets).
constexpr std::uint8_t PowerDown = 0x04;  // PD
constexpr std::uint8_t Vertical = 0x02;   // V: vertical addressing
constexpr std::uint8_t Extended = 0x01;   // H: extended instruction set
// Display control's flags, and DB1, which must be 0.
constexpr std::uint8_t DisplayD = 0x04;
constexpr std::uint8_t DisplayDb1 = 0x02;
constexpr std::uint8_t DisplayE = 0x01;

constexpr std::uint8_t FunctionSet = instructionCode(Instruction::FunctionSet).opcode;
constexpr std::uint8_t FunctionExtended = FunctionSet | Extended;    // PD 0, V 0, H 1
constexpr std::uint8_t FunctionBasic = FunctionSet;                  // PD 0, V 0, H 0: active
constexpr std::uint8_t FunctionPowerDown = FunctionSet | PowerDown;  // PD 1, V 0, H 0
// Extended set.
constexpr std::uint8_t SetVop = instructionCode(Instruction::SetVop).opcode;  // | Vop (7 bits)
constexpr std::uint8_t TempCoefficient2 = instructionCode(Instruction::TemperatureControl).opcode | 2;  // TC = 2
constexpr std::uint8_t BiasSystem = instructionCode(Instruction::BiasSystem).opcode;  // | BS (0..7)
constexpr std::uint8_t Bias3 = instructionCode(Instruction::BiasSystem).opcode | 3;  // BS = 3, 1:48 multiplex
// Basic set.
constexpr std::uint8_t DisplayNormal = instructionCode(Instruction::DisplayControl).opcode | DisplayD;  // D 1, E 0
constexpr std::uint8_t DisplayAllOn = instructionCode(Instruction::DisplayControl).opcode | DisplayE;  // D 0, E 1
constexpr std::uint8_t SetX = instructionCode(Instruction::SetX).opcode;  // | X (0..83)
constexpr std::uint8_t SetY = instructionCode(Instruction::SetY).opcode;  // | Y (bank 0..5)
}  // namespace cmd

constexpr bool hasFlag(std::uint8_t b, std::uint8_t flag) { return (b & flag) != 0; }

// A display control but for DB1 = 1, which makes it no instruction.
constexpr bool isDisplayControlWithDb1(std::uint8_t b) {
    return hasFlag(b, cmd::DisplayDb1) &&
           decodeInstruction(static_cast<std::uint8_t>(b & ~cmd::DisplayDb1), false) == Instruction::DisplayControl;
}

// The bytes the program has always sent, as the data sheet writes them.
static_assert(cmd::FunctionExtended == 0x21 && cmd::FunctionBasic == 0x20 && cmd::FunctionPowerDown == 0x24);
static_assert(cmd::SetVop == 0x80 && cmd::TempCoefficient2 == 0x06 && cmd::Bias3 == 0x13);
static_assert(cmd::DisplayNormal == 0x0C && cmd::SetX == 0x80 && cmd::SetY == 0x40);
static_assert(cmd::DisplayAllOn == 0x09 && cmd::BiasSystem == 0x10);

}  // namespace vitrolux
