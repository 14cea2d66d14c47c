// Which line of the module each bit of the port's data register drives.
// The sender, the virtual module, the line trace and every device read the
// lines from here.
//
//   bit 0 (0x01) DB-25 pin 2  SCLK  serial clock, idles low
//   bit 1 (0x02) DB-25 pin 3  SDIN  serial data
//   bit 2 (0x04) DB-25 pin 4  RES   reset, active low
//   bit 3 (0x08) DB-25 pin 5  SCE   chip enable, active low
//   bit 4 (0x10) DB-25 pin 6  D/C   high = display data, low = command
//   bit 5 (0x20) DB-25 pin 7  VDD   module supply
//   bits 6, 7                       no module line, always 0
//   control bit 4 (0x10)            the port's interrupt enable, always 0
#pragma once

#include <cstdint>

namespace vitrolux {

namespace pin {
constexpr std::uint8_t SCLK = 0x01;
constexpr std::uint8_t SDIN = 0x02;
constexpr std::uint8_t RES = 0x04;
constexpr std::uint8_t SCE = 0x08;
constexpr std::uint8_t DC = 0x10;
constexpr std::uint8_t VDD = 0x20;
constexpr std::uint8_t kModuleLines = SCLK | SDIN | RES | SCE | DC | VDD;
constexpr std::uint8_t IRQ_ENABLE = 0x10;  // in the control register
}  // namespace pin

}  // namespace vitrolux
