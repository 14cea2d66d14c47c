// A small PCD8544 driver as the common Arduino libraries are written: a
// frame buffer, text through Print, the bus bit-banged on any five pins or
// through the SPI library with its own SPISettings. Its "font" is one
// column per character whose byte is the character's code, so that a test
// reads the printed text back from the display RAM.
#pragma once

#include <Arduino.h>
#include <SPI.h>

class TinyPcd8544 : public Print {
public:
    static const int kWidth = 84;
    static const int kHeight = 48;

    // Software SPI: clock, data, D/C, chip enable and reset pins.
    TinyPcd8544(int8_t sclk, int8_t din, int8_t dc, int8_t ce, int8_t rst);
    // The SPI library at 4 MHz, with D/C, chip enable and reset pins.
    TinyPcd8544(int8_t dc, int8_t ce, int8_t rst);

    // With `reset` false the reset pin is left alone (a board whose RES is
    // wired elsewhere, or a forgotten pulse).
    void begin(uint8_t contrast, uint8_t bias, bool reset = true);
    void fillRect(int x, int y, int w, int h);
    void display();

    size_t write(uint8_t c) override;
    using Print::write;

private:
    void command(uint8_t c);
    void send(uint8_t b);

    int8_t sclk_, din_, dc_, ce_, rst_;
    bool hardware_;
    SPISettings settings_;
    uint8_t buffer_[kWidth * kHeight / 8] = {};
    int column_ = 0, bank_ = 0;
};
