// The command runs the program sends the PCD8544: its initialisation after
// a reset, and the address commands in front of each bank of a frame.
#pragma once

#include <array>
#include <cstdint>

#include "pcd8544/description/instruction.h"

namespace vitrolux {

// Extended set, Vop 72, temperature coefficient 2, bias 3, then the basic
// set (horizontal addressing, chip active) and normal display mode. The
// controller takes them at once after the reset pulse.
inline constexpr std::uint8_t kInitVop = 72;
inline constexpr std::array<std::uint8_t, 6> kInitCommands{
    cmd::FunctionExtended,
    cmd::SetVop | kInitVop,
    cmd::TempCoefficient2,
    cmd::Bias3,
    cmd::FunctionBasic,
    cmd::DisplayNormal,
};

// Set X, then set Y: the counter at column x of bank y (basic set).
constexpr std::array<std::uint8_t, 2> setAddressCommands(int x, int bank) {
    return {static_cast<std::uint8_t>(cmd::SetX | x), static_cast<std::uint8_t>(cmd::SetY | bank)};
}

}  // namespace vitrolux
