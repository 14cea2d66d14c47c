// An Arduino board whose pins reach a simulated PCD8544 module: the test
// says which pin drives which module line and what each call costs, then
// runs the sketch's display code; the simulator sees every level at its
// time. One board at a time, as on the real thing.
#pragma once

#include <stdint.h>

#include <vitrolux/sim.h>

struct VitroluxWiring {
    int sclk = 13;  // SPI SCK on an Uno
    int sdin = 11;  // SPI MOSI
    int dc = 5;
    int sce = 4;
    int res = 3;
};

// What the calls cost on the board being imitated (an Uno at 16 MHz by
// default); every call takes its cost after its own effect.
struct VitroluxCosts {
    uint64_t digitalWriteNs = 4000;
    uint64_t spiTransferNs = 1000;  // besides the eight clock cycles
};

// The module gets its supply at the board's current time (it hangs on the
// board's supply, not on a pin); the wired pins are inputs, so the
// module sees them undriven until pinMode(pin, OUTPUT).
void vitroluxBoardAttach(vx_sim* sim, const VitroluxWiring& wiring, const VitroluxCosts& costs);
// The board's time in nanoseconds.
uint64_t vitroluxBoardTime();
