#include "lcdlink/byte_link.h"

#include <cmath>
#include <cstdint>

#include "model/rounding.h"

namespace vitrolux {

void Send_Byte(LineDriver& lines, std::uint8_t b, std::uint8_t dc) {
    LptPort::Burst burst(lines.port());  // a byte sent alone is flushed at once
    LineDriver::Shift shift(lines);      // no wait inside a byte: one block to the port
    shift.Set_SCE(0);
    shift.Set_DC(dc != 0 ? 1 : 0);
    for (int n = 7; n >= 0; --n) {
        shift.Set_SDIN((b >> n) & 1);
        shift.Set_SCLK(1);  // the controller samples SDIN on this rising edge
        shift.Set_SCLK(0);
    }
    shift.Set_SCE(1);
}

void Set_Contrast(LineDriver& lines, std::uint8_t v) {
    LptPort::Burst burst(lines.port());
    Send_Byte(lines, cmd::FunctionExtended, kCommand);
    Send_Byte(lines, static_cast<std::uint8_t>(cmd::SetVop | (v & 0x7F)), kCommand);
    Send_Byte(lines, cmd::FunctionBasic, kCommand);
}

std::uint8_t contrastByte(double sliderValue) {
    const double whole = roundHalfEven(sliderValue);
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(whole) & 0xFF);
}

}  // namespace vitrolux
