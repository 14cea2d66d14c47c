// The state that the link and the features share for the program's whole
// run: the pictures and cursor, the port and its lines, the scroll direction
// and the tick counter. It starts zeroed; a test makes a fresh one.
#pragma once

#include <cstdint>

#include "lcdlink/line_driver.h"
#include "lcdlink/lpt_port.h"
#include "lcdlink/tick_source.h"
#include "model/picture.h"

namespace vitrolux {

struct Workbench {
    explicit Workbench(TickSource& tickSource = systemTicks()) : ticks(&tickSource) {}
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    Picture picture;
    LptPort VicLPT;
    LineDriver lines{VicLPT};
    // 0 right, 1 left, 2 up, 3 down.
    std::uint8_t Scroll_Dir = 0;
    TickSource* ticks;

    bool portOpen() const { return VicLPT.Lpt_Open_Number() != 0; }
};

// Every line low and the link state reset: Cursor_Pos and Scroll_Dir to 0.
// No delay and no power-down command first.
void Lines_Off(Workbench& bench);

// Opens port n (1 or 2; any other n opens nothing), switches an ECP port to
// standard mode and drives every line low whatever the outcome. True when a
// port with number 1 or 2 is open afterwards.
bool Open_Port(Workbench& bench, std::int32_t n);

}  // namespace vitrolux
