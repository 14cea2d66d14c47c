/*
 * Drives every line low and resets the shared link state, and opens a numbered port. Open_Port
 * always ends with Lines_Off, whether or not a port opened.
 */
#include "lcdlink/workbench.h"

namespace vitrolux {

void Lines_Off(Workbench& bench) {
    LptPort::Burst burst(bench.VicLPT);
    bench.lines.allLow();
    bench.picture.Cursor_Pos = 0;
    bench.Scroll_Dir = 0;
}

bool Open_Port(Workbench& bench, std::int32_t n) {
    bool opened = false;
    if (n == 1 || n == 2) {
        bench.VicLPT.Lpt_Open(static_cast<std::uint8_t>(n));
        const std::uint8_t number = bench.VicLPT.Lpt_Open_Number();
        opened = number == 1 || number == 2;
    }
    // Runs even when no port opened, before the lines go low.
    bench.VicLPT.Lpt_Set_Mode(1);
    Lines_Off(bench);
    return opened;
}

}  // namespace vitrolux
