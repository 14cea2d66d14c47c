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

// The six lines with their names, in the order of the module's connector
// and of our trace and line LEDs: supply first.
struct ModuleLine {
    std::uint8_t mask;
    const char* label;   // as the data sheet writes it
    const char* signal;  // as a trace or capture names it (no slash)
    const char* use;
};

constexpr ModuleLine kModuleLineTable[] = {
    {pin::VDD, "VDD", "VDD", "module supply"},
    {pin::RES, "RES", "RES", "reset, active low"},
    {pin::SCE, "SCE", "SCE", "chip enable, active low"},
    {pin::DC, "D/C", "DC", "data/command"},
    {pin::SCLK, "SCLK", "SCLK", "serial clock"},
    {pin::SDIN, "SDIN", "SDIN", "serial data"},
};

// The data register's bit that drives the line.
constexpr int dataBitOf(std::uint8_t mask) {
    int bit = 0;
    while ((mask >> bit) != 1) ++bit;
    return bit;
}

// The line a mask names; the pin map holds each of the six.
constexpr const ModuleLine& moduleLine(std::uint8_t mask) {
    for (const ModuleLine& line : kModuleLineTable)
        if (line.mask == mask) return line;
    return kModuleLineTable[0];
}

}  // namespace vitrolux
