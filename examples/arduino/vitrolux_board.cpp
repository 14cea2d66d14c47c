// Arduino's pin, shift and SPI calls as line levels for the simulator.
#include "vitrolux_board.h"

#include "Arduino.h"
#include "SPI.h"

SPIClass SPI;

namespace {

struct Board {
    vx_sim* sim = nullptr;
    VitroluxWiring wiring;
    VitroluxCosts costs;
    uint64_t t = 0;
    unsigned lines = 0;    // the pins' output latches (and VDD)
    unsigned driven = 0;   // the pins made outputs (and VDD)
};
Board board;

unsigned lineOf(uint8_t pin) {
    const VitroluxWiring& w = board.wiring;
    if (pin == w.sclk) return VX_SCLK;
    if (pin == w.sdin) return VX_SDIN;
    if (pin == w.dc) return VX_DC;
    if (pin == w.sce) return VX_SCE;
    if (pin == w.res) return VX_RES;
    return 0;
}

void setLine(unsigned line, bool high) {
    board.lines = high ? board.lines | line : board.lines & ~line;
    vx_sim_lines(board.sim, board.t, board.lines);
}

void pass(uint64_t ns) {
    board.t += ns;
    vx_sim_lines(board.sim, board.t, board.lines);  // lets the simulator's time follow
}

void drive(unsigned line, bool output) {
    board.driven = output ? board.driven | line : board.driven & ~line;
    vx_sim_drive(board.sim, board.t, board.driven);
}

}  // namespace

void vitroluxBoardAttach(vx_sim* sim, const VitroluxWiring& wiring, const VitroluxCosts& costs) {
    board.sim = sim;
    board.wiring = wiring;
    board.costs = costs;
    board.t = vx_sim_time(sim);
    // Pins start as inputs with their latches low, as after a board's
    // reset: the module sees them undriven until pinMode makes them outputs.
    board.lines = VX_VDD;
    board.driven = VX_VDD;
    vx_sim_drive(sim, board.t, board.driven);
    vx_sim_lines(sim, board.t, board.lines);
}

uint64_t vitroluxBoardTime() { return board.t; }

// An output drives its latch's level at once (low unless digitalWrite set it
// before); an input leaves the line undriven.
void pinMode(uint8_t pin, uint8_t mode) {
    const unsigned line = lineOf(pin);
    if (line != 0) drive(line, mode == OUTPUT);
}

void digitalWrite(uint8_t pin, uint8_t value) {
    const unsigned line = lineOf(pin);
    if (line != 0) setLine(line, value != LOW);
    board.t += board.costs.digitalWriteNs;
}

// As the Arduino core writes it: data, clock high, clock low, per bit.
void shiftOut(uint8_t dataPin, uint8_t clockPin, uint8_t bitOrder, uint8_t value) {
    for (int i = 0; i < 8; ++i) {
        const int bit = bitOrder == LSBFIRST ? i : 7 - i;
        digitalWrite(dataPin, static_cast<uint8_t>((value >> bit) & 1));
        digitalWrite(clockPin, HIGH);
        digitalWrite(clockPin, LOW);
    }
}

void delay(unsigned long ms) { pass(static_cast<uint64_t>(ms) * 1000000u); }
void delayMicroseconds(unsigned int us) { pass(static_cast<uint64_t>(us) * 1000u); }
unsigned long millis(void) { return static_cast<unsigned long>(board.t / 1000000u); }
unsigned long micros(void) { return static_cast<unsigned long>(board.t / 1000u); }

// As the AVR core's SPI.begin: SCK and MOSI become outputs, low.
void SPIClass::begin() {
    setLine(VX_SCLK, false);
    setLine(VX_SDIN, false);
    drive(VX_SCLK, true);
    drive(VX_SDIN, true);
}

// Mode 0: MOSI set while SCK is low, sampled on the rising edge; SCK ends
// low and MOSI keeps the last bit, as an AVR's SPI leaves them.
uint8_t SPIClass::transfer(uint8_t value) {
    const uint64_t start = board.t;
    const uint64_t clock = settings_.clock() != 0 ? settings_.clock() : 4000000u;
    const auto edge = [start, clock](uint64_t j) { return start + j * 1000000000u / (2 * clock); };
    for (int i = 0; i < 8; ++i) {
        const int bit = settings_.bitOrder() == LSBFIRST ? i : 7 - i;
        board.t = edge(2 * static_cast<uint64_t>(i));
        const unsigned sdin = ((value >> bit) & 1) != 0 ? unsigned{VX_SDIN} : 0u;
        board.lines = (board.lines & ~unsigned{VX_SCLK | VX_SDIN}) | sdin;
        vx_sim_lines(board.sim, board.t, board.lines);
        board.t = edge(2 * static_cast<uint64_t>(i) + 1);
        setLine(VX_SCLK, true);
    }
    board.t = edge(16);
    setLine(VX_SCLK, false);
    board.t += board.costs.spiTransferNs;
    return 0;
}

void SPIClass::transfer(void* buffer, size_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) bytes[i] = transfer(bytes[i]);
}
