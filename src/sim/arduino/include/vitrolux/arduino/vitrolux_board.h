// The board under the host Arduino core: which of its pins reach which of
// the module's lines, what each call costs, and the board's time. A test
// attaches the board to a simulator, then runs the sketch's code; the
// simulator sees every level at its time. One board at a time, as on the
// real thing.
#pragma once

#include <stdint.h>

#include <vitrolux/sim.h>

// The sketch's Arduino pin numbers for the module's lines; -1 wires
// nothing. VDD at -1 is the board's supply, on from the moment of attach.
struct VitroluxWiring {
    int sclk = 13;  // SPI SCK on an Uno
    int sdin = 11;  // SPI MOSI
    int dc = 5;
    int sce = 4;
    int res = 3;
    int vdd = -1;
};

// What the calls cost, in nanoseconds, on the board being imitated. The
// defaults are an Uno's (ATmega328P at 16 MHz, Arduino AVR core 1.8):
// about 64 cycles for digitalWrite and digitalRead (the pin-to-port table
// lookups), about 32 for pinMode and for millis or micros, and 16 between
// two SPI bytes besides their eight clock periods. Each call takes its
// cost after its own effect.
struct VitroluxCosts {
    uint64_t digitalWriteNs = 4000;
    uint64_t digitalReadNs = 4000;
    uint64_t pinModeNs = 2000;
    uint64_t timeQueryNs = 2000;   // millis, micros
    uint64_t spiTransferNs = 1000;  // besides the eight clock periods
    uint64_t loopNs = 1000;         // one turn of the core's main loop round loop()
};

// The board's pins all become inputs with their latches low, as after a
// reset, at the simulator's current time: the module sees them undriven
// until pinMode(pin, OUTPUT). The module's supply comes on now unless a
// pin supplies it.
void vitroluxBoardAttach(vx_sim* sim, const VitroluxWiring& wiring, const VitroluxCosts& costs);
// The board's time in nanoseconds.
uint64_t vitroluxBoardTime();
// The board's time moved on by `ns`, as any call that takes time moves it.
void vitroluxBoardPass(uint64_t ns);

// One turn of the core's main loop round loop(), which costs loopNs: a
// loop() that calls nothing still lets time pass.
void vitroluxBoardLoopTurn();

// From now on no call takes the board's time past `endNs`, and `callback`
// (unless null) is called whenever that time has moved on, before the call
// returns to the sketch. The sketch program stops the sketch through it at
// the end of its run.
void vitroluxBoardRunUntil(uint64_t endNs, void (*callback)(uint64_t ns));
