#include "Nokia5110.h"

#include <string.h>

#include <Arduino.h>
#include <SPI.h>

Nokia5110::Nokia5110(uint8_t clk, uint8_t din, uint8_t dc, uint8_t ce, uint8_t rst)
    : clk_(clk), din_(din), dc_(dc), ce_(ce), rst_(rst), hardwareSpi_(false), clockHz_(0), buffer_() {}

Nokia5110::Nokia5110(uint8_t dc, uint8_t ce, uint8_t rst, uint32_t clockHz)
    : clk_(0), din_(0), dc_(dc), ce_(ce), rst_(rst), hardwareSpi_(true), clockHz_(clockHz), buffer_() {}

void Nokia5110::begin(uint8_t vop, uint8_t bias) {
    // Chip enable high before it drives: an output starts at its latch's
    // level, and a low latch would enable the chip for a moment.
    digitalWrite(ce_, HIGH);
    pinMode(dc_, OUTPUT);
    pinMode(ce_, OUTPUT);
    pinMode(rst_, OUTPUT);
    if (hardwareSpi_) {
        SPI.begin();
    } else {
        pinMode(clk_, OUTPUT);
        pinMode(din_, OUTPUT);
        digitalWrite(clk_, LOW);
    }
    // The data sheet wants a reset within 30 ms of the supply.
    digitalWrite(rst_, LOW);
    delayMicroseconds(10);
    digitalWrite(rst_, HIGH);
    command(0x21);                               // function set: extended instructions
    command(static_cast<uint8_t>(0x80 | vop));   // Vop
    command(0x06);                               // temperature coefficient 2
    command(static_cast<uint8_t>(0x10 | bias));  // bias system
    command(0x20);                               // function set: basic instructions
    command(0x0C);                               // display normal
}

void Nokia5110::clear() { memset(buffer_, 0, sizeof buffer_); }

void Nokia5110::setPixel(int x, int y, bool dark) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    uint8_t& cell = buffer_[(y / 8) * kWidth + x];  // bank by bank, bit 0 on top
    const uint8_t bit = static_cast<uint8_t>(1u << (y % 8));
    cell = dark ? static_cast<uint8_t>(cell | bit) : static_cast<uint8_t>(cell & ~bit);
}

void Nokia5110::fillRect(int x, int y, int w, int h, bool dark) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) setPixel(i, j, dark);
}

void Nokia5110::drawRect(int x, int y, int w, int h) {
    fillRect(x, y, w, 1, true);
    fillRect(x, y + h - 1, w, 1, true);
    fillRect(x, y, 1, h, true);
    fillRect(x + w - 1, y, 1, h, true);
}

void Nokia5110::display() {
    command(0x80);  // X 0
    command(0x40);  // Y 0
    if (hardwareSpi_) SPI.beginTransaction(SPISettings(clockHz_, MSBFIRST, SPI_MODE0));
    digitalWrite(dc_, HIGH);
    digitalWrite(ce_, LOW);
    for (size_t i = 0; i < sizeof buffer_; ++i) send(buffer_[i]);
    digitalWrite(ce_, HIGH);
    if (hardwareSpi_) SPI.endTransaction();
}

void Nokia5110::command(uint8_t c) {
    if (hardwareSpi_) SPI.beginTransaction(SPISettings(clockHz_, MSBFIRST, SPI_MODE0));
    digitalWrite(dc_, LOW);
    digitalWrite(ce_, LOW);
    send(c);
    digitalWrite(ce_, HIGH);
    if (hardwareSpi_) SPI.endTransaction();
}

void Nokia5110::send(uint8_t b) {
    if (hardwareSpi_)
        SPI.transfer(b);
    else
        shiftOut(din_, clk_, MSBFIRST, b);
}
