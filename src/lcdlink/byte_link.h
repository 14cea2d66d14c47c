// The PCD8544's serial interface worked bit by bit. The command bytes come
// from the controller's instruction table (cmd::).
#pragma once

#include <cstdint>

#include "lcdlink/line_driver.h"
#include "pcd8544/description/instruction.h"

namespace vitrolux {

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
