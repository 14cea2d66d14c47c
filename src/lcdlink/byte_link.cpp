#include "lcdlink/byte_link.h"

namespace vitrolux {

void Send_Byte(LineDriver& lines, std::uint8_t b, std::uint8_t dc) {
    lines.Set_SCE(0);
    lines.Set_DC(dc != 0 ? 1 : 0);
    for (int n = 7; n >= 0; --n) {
        lines.Set_SDIN((b >> n) & 1);
        lines.Set_SCLK(1);  // the controller samples SDIN on this rising edge
        lines.Set_SCLK(0);
    }
    lines.Set_SCE(1);
}

void Set_Contrast(LineDriver& lines, std::uint8_t v) {
    Send_Byte(lines, cmd::FunctionExtended, kCommand);
    Send_Byte(lines, static_cast<std::uint8_t>(cmd::SetVop | (v & 0x7F)), kCommand);
    Send_Byte(lines, cmd::FunctionBasic, kCommand);
}

}  // namespace vitrolux
