// A small PCD8544 (Nokia 5110) driver as a sketch would carry it: a frame
// buffer, bit-banged through shiftOut() on any five pins or sent through
// the SPI library.
#pragma once

#include <stddef.h>
#include <stdint.h>

class Nokia5110 {
public:
    static const int kWidth = 84;
    static const int kHeight = 48;

    // Bit-banged: clock, data, D/C, chip enable and reset pins.
    Nokia5110(uint8_t clk, uint8_t din, uint8_t dc, uint8_t ce, uint8_t rst);
    // SPI library (SCK, MOSI) at `clockHz`, with D/C, chip enable and reset pins.
    Nokia5110(uint8_t dc, uint8_t ce, uint8_t rst, uint32_t clockHz);

    // Reset, then extended set: Vop, temperature coefficient, bias; basic
    // set, display normal.
    void begin(uint8_t vop = 72, uint8_t bias = 3);
    void clear();
    void setPixel(int x, int y, bool dark);
    void fillRect(int x, int y, int w, int h, bool dark);
    void drawRect(int x, int y, int w, int h);
    // The whole buffer to the display RAM, from X 0, bank 0.
    void display();

private:
    void command(uint8_t c);
    void send(uint8_t b);

    uint8_t clk_, din_, dc_, ce_, rst_;
    bool hardwareSpi_;
    uint32_t clockHz_;
    uint8_t buffer_[kWidth * kHeight / 8];
};
