// The PCD8544's serial interface worked bit by bit, and the command bytes
// the program sends.
#pragma once

#include <cstdint>

#include "lcdlink/line_driver.h"

namespace vitrolux {

namespace cmd {
// Function set 0x20 | PD << 2 | V << 1 | H (understood in both sets).
constexpr std::uint8_t FunctionExtended = 0x21;  // PD 0, V 0, H 1
constexpr std::uint8_t FunctionBasic = 0x20;     // PD 0, V 0, H 0: active
constexpr std::uint8_t FunctionPowerDown = 0x24; // PD 1, V 0, H 0
// Extended set.
constexpr std::uint8_t SetVop = 0x80;            // | Vop (7 bits)
constexpr std::uint8_t TempCoefficient2 = 0x06;  // TC = 2
constexpr std::uint8_t Bias3 = 0x13;             // BS = 3, 1:48 multiplex
// Basic set.
constexpr std::uint8_t DisplayNormal = 0x0C;     // D 1, E 0
constexpr std::uint8_t SetX = 0x80;              // | X (0..83)
constexpr std::uint8_t SetY = 0x40;              // | Y (bank 0..5)
}  // namespace cmd

constexpr std::uint8_t kCommand = 0;
constexpr std::uint8_t kData = 1;

// Shifts b to the controller, most significant bit first; dc 0 sends a
// command, any other value display data. Leaves SCE high and SCLK low.
void Send_Byte(LineDriver& lines, std::uint8_t b, std::uint8_t dc);

// Vop := v & 0x7F, ending in the basic instruction set.
void Set_Contrast(LineDriver& lines, std::uint8_t v);

// The contrast slider's value as Set_Contrast takes it: rounded to the
// nearest integer, an exact half to the even one, then its low 8 bits.
// The slider keeps its value within 0..127.
std::uint8_t contrastByte(double sliderValue);

}  // namespace vitrolux
