// The board's pins and time: pin calls become the module's line levels at
// the board's time, and every call moves that time on by its cost.
#include <Arduino.h>
#include <SPI.h>
#include <vitrolux_board.h>

namespace {

constexpr int kPins = 256;  // every pin number a uint8_t can name

struct Board {
    vx_sim* sim = nullptr;
    VitroluxCosts costs;
    uint64_t t = 0;
    unsigned lines = 0;   // the wired pins' latches as VX_* bits
    unsigned driven = 0;  // the wired pins that are outputs
    unsigned lineOfPin[kPins] = {};
    bool latch[kPins] = {};
    bool output[kPins] = {};
    void (*onTime)(uint64_t) = nullptr;
    uint64_t end = UINT64_MAX;
};
Board board;

void wire(int pin, unsigned line) {
    if (pin >= 0 && pin < kPins) board.lineOfPin[pin] = line;
}

void handOn() {
    if (board.sim == nullptr) return;
    vx_sim_drive(board.sim, board.t, board.driven);
    vx_sim_lines(board.sim, board.t, board.lines);
}

// A call that would pass the end stops there (an SPI byte already under
// way may have gone beyond it).
void took(uint64_t ns) {
    const uint64_t before = board.t;
    board.t += ns;
    if (before < board.end && board.t > board.end) board.t = board.end;
    if (board.sim != nullptr) vx_sim_lines(board.sim, board.t, board.lines);  // lets the simulator's time follow
    if (board.onTime != nullptr) board.onTime(board.t);
}

void setBit(unsigned& bits, unsigned line, bool on) { bits = on ? bits | line : bits & ~line; }

}  // namespace

void vitroluxBoardAttach(vx_sim* sim, const VitroluxWiring& wiring, const VitroluxCosts& costs) {
    board = Board{};
    board.sim = sim;
    board.costs = costs;
    board.t = vx_sim_time(sim);
    wire(wiring.sclk, VX_SCLK);
    wire(wiring.sdin, VX_SDIN);
    wire(wiring.dc, VX_DC);
    wire(wiring.sce, VX_SCE);
    wire(wiring.res, VX_RES);
    wire(wiring.vdd, VX_VDD);
    if (wiring.vdd < 0 || wiring.vdd >= kPins) {
        board.lines = VX_VDD;
        board.driven = VX_VDD;
    }
    handOn();
}

uint64_t vitroluxBoardTime() { return board.t; }
void vitroluxBoardPass(uint64_t ns) { took(ns); }
void vitroluxBoardRunUntil(uint64_t endNs, void (*callback)(uint64_t ns)) {
    board.end = endNs;
    board.onTime = callback;
}

// An output drives its latch's level at once; an input leaves the line
// undriven, pull-up or not (the module has no pull-ups to meet).
void pinMode(uint8_t pin, uint8_t mode) {
    board.output[pin] = mode == OUTPUT;
    if (mode == INPUT_PULLUP) board.latch[pin] = true;
    if (mode == INPUT) board.latch[pin] = false;
    if (const unsigned line = board.lineOfPin[pin]; line != 0) {
        setBit(board.driven, line, board.output[pin]);
        setBit(board.lines, line, board.latch[pin]);
        handOn();
    }
    took(board.costs.pinModeNs);
}

void digitalWrite(uint8_t pin, uint8_t value) {
    board.latch[pin] = value != LOW;
    if (const unsigned line = board.lineOfPin[pin]; line != 0) {
        setBit(board.lines, line, board.latch[pin]);
        if (board.sim != nullptr) vx_sim_lines(board.sim, board.t, board.lines);
    }
    took(board.costs.digitalWriteNs);
}

int digitalRead(uint8_t pin) {
    took(board.costs.digitalReadNs);
    return board.latch[pin] ? HIGH : LOW;
}

void analogWrite(uint8_t pin, int value) {
    pinMode(pin, OUTPUT);
    digitalWrite(pin, value == 0 ? LOW : HIGH);
}

int analogRead(uint8_t pin) {
    (void)pin;
    took(board.costs.digitalReadNs);
    return 0;
}

unsigned long millis(void) {
    took(board.costs.timeQueryNs);
    return static_cast<unsigned long>(board.t / 1000000u);
}

unsigned long micros(void) {
    took(board.costs.timeQueryNs);
    return static_cast<unsigned long>(board.t / 1000u);
}

void delay(unsigned long ms) { took(static_cast<uint64_t>(ms) * 1000000u); }
void delayMicroseconds(unsigned int us) { took(static_cast<uint64_t>(us) * 1000u); }
void yield(void) {}

void shiftOut(uint8_t dataPin, uint8_t clockPin, uint8_t bitOrder, uint8_t value) {
    for (int i = 0; i < 8; ++i) {
        const int bit = bitOrder == LSBFIRST ? i : 7 - i;
        digitalWrite(dataPin, static_cast<uint8_t>((value >> bit) & 1));
        digitalWrite(clockPin, HIGH);
        digitalWrite(clockPin, LOW);
    }
}

void shiftOut(uint8_t dataPin, uint8_t clockPin, BitOrder bitOrder, uint8_t value) {
    shiftOut(dataPin, clockPin, static_cast<uint8_t>(bitOrder), value);
}

uint8_t shiftIn(uint8_t dataPin, uint8_t clockPin, uint8_t bitOrder) {
    unsigned value = 0;
    for (int i = 0; i < 8; ++i) {
        digitalWrite(clockPin, HIGH);
        const unsigned level = static_cast<unsigned>(digitalRead(dataPin));
        value |= bitOrder == LSBFIRST ? level << i : level << (7 - i);
        digitalWrite(clockPin, LOW);
    }
    return static_cast<uint8_t>(value);
}

// The core's own main loop round loop().
void vitroluxBoardLoopTurn() { took(board.costs.loopNs); }

// ---- SPI: the AVR's SPI unit on SCK and MOSI ----

SPIClass SPI;

void SPIClass::begin() {
    pinMode(SS, OUTPUT);
    digitalWrite(SCK, LOW);
    digitalWrite(MOSI, LOW);
    pinMode(SCK, OUTPUT);
    pinMode(MOSI, OUTPUT);
}

void SPIClass::end() {
    pinMode(SCK, INPUT);
    pinMode(MOSI, INPUT);
}

void SPIClass::setClockDivider(uint8_t divider) {
    static const uint32_t kDivisor[] = {4, 16, 64, 128, 2, 8, 32, 128};
    settings_.clock_ = 16000000u / kDivisor[divider & 7];
}

namespace {

// 16 MHz divided by 2, 4, ..., 128: the fastest not above `hz`.
uint32_t unitRate(uint32_t hz) {
    uint32_t rate = 8000000;
    while (rate > hz && rate > 125000) rate /= 2;
    return rate;
}

void setPin(uint8_t pin, bool high) {
    board.latch[pin] = high;
    if (const unsigned line = board.lineOfPin[pin]; line != 0) setBit(board.lines, line, high);
}

}  // namespace

// Mode by CPOL (idle level) and CPHA (sampled on the leading or trailing
// edge); MOSI is set half a period before the sampling edge. SCK ends at
// its idle level and MOSI keeps the last bit, as the unit leaves them.
uint8_t SPIClass::transfer(uint8_t value) {
    const bool cpol = (settings_.dataMode_ & 0x08) != 0;
    const bool cpha = (settings_.dataMode_ & 0x04) != 0;
    const uint64_t start = board.t;
    const uint64_t rate = unitRate(settings_.clock_);
    const auto edge = [start, rate](uint64_t half) { return start + half * 1000000000u / (2 * rate); };
    const auto show = [](uint64_t at) {
        board.t = at;
        if (board.sim != nullptr) vx_sim_lines(board.sim, board.t, board.lines);
    };
    for (int i = 0; i < 8; ++i) {
        const int bit = settings_.bitOrder_ == LSBFIRST ? i : 7 - i;
        const bool level = ((value >> bit) & 1) != 0;
        const uint64_t h = 2 * static_cast<uint64_t>(i);
        if (cpha) {
            setPin(SCK, !cpol);  // leading edge: the data changes
            setPin(MOSI, level);
            show(edge(h));
            setPin(SCK, cpol);  // trailing edge: sampled
            show(edge(h + 1));
        } else {
            setPin(MOSI, level);
            show(edge(h));
            setPin(SCK, !cpol);  // leading edge: sampled
            show(edge(h + 1));
            setPin(SCK, cpol);
        }
    }
    show(edge(16));
    took(board.costs.spiTransferNs);
    return 0;
}

uint16_t SPIClass::transfer16(uint16_t value) {
    const bool lsbFirst = settings_.bitOrder_ == LSBFIRST;
    const auto first = static_cast<uint8_t>(lsbFirst ? value & 0xFF : value >> 8);
    const auto second = static_cast<uint8_t>(lsbFirst ? value >> 8 : value & 0xFF);
    const unsigned a = transfer(first);
    const unsigned b = transfer(second);
    return static_cast<uint16_t>(lsbFirst ? (b << 8) | a : (a << 8) | b);
}

void SPIClass::transfer(void* buffer, size_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) bytes[i] = transfer(bytes[i]);
}

// ---- numbers ----

// As the AVR core: the C library's generator, a range's width taken modulo.
long random(long howbig) { return howbig == 0 ? 0 : ::random() % howbig; }

long random(long howsmall, long howbig) { return howsmall >= howbig ? howsmall : random(howbig - howsmall) + howsmall; }

void randomSeed(unsigned long seed) {
    if (seed != 0) srandom(static_cast<unsigned int>(seed));
}

long map(long x, long in_min, long in_max, long out_min, long out_max) {
    return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}
