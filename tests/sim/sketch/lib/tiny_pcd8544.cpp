/*
 * Keeps an 84 by 48 frame buffer of 504 bytes that fillRect and write change in memory and that
 * display sends whole to a PCD8544. Each byte reaches the bus through either the SPI library or
 * bit-banged pins, as the constructor chose. begin must run first, since it sets the pin modes,
 * can pulse reset and sends the setup commands.
 */
#include "tiny_pcd8544.h"

TinyPcd8544::TinyPcd8544(int8_t sclk, int8_t din, int8_t dc, int8_t ce, int8_t rst)
    : sclk_(sclk), din_(din), dc_(dc), ce_(ce), rst_(rst), hardware_(false) {}

TinyPcd8544::TinyPcd8544(int8_t dc, int8_t ce, int8_t rst)
    : sclk_(-1), din_(-1), dc_(dc), ce_(ce), rst_(rst), hardware_(true), settings_(4000000, MSBFIRST, SPI_MODE0) {}

void TinyPcd8544::begin(uint8_t contrast, uint8_t bias, bool reset) {
    pinMode(dc_, OUTPUT);
    pinMode(ce_, OUTPUT);
    digitalWrite(ce_, HIGH);
    if (hardware_) {
        SPI.begin();
    } else {
        pinMode(sclk_, OUTPUT);
        pinMode(din_, OUTPUT);
    }
    if (reset) {
        pinMode(rst_, OUTPUT);
        digitalWrite(rst_, LOW);
        delay(1);
        digitalWrite(rst_, HIGH);
    }
    command(0x21);                                    // extended instructions
    command(static_cast<uint8_t>(0x80 | contrast));  // Vop
    command(0x04);                                    // temperature coefficient 0
    command(static_cast<uint8_t>(0x10 | bias));      // bias system
    command(0x20);                                    // basic instructions
    command(0x0C);                                    // display normal
}

void TinyPcd8544::fillRect(int x, int y, int w, int h) {
    // Each buffer byte holds eight stacked pixels of one bank, so pixel (3,10) is bit 2 of byte
    // 87; the max and min bounds drop off-screen parts.
    for (int j = max(y, 0); j < min(y + h, kHeight); ++j)
        for (int i = max(x, 0); i < min(x + w, kWidth); ++i)
            buffer_[(j / 8) * kWidth + i] = static_cast<uint8_t>(buffer_[(j / 8) * kWidth + i] | bit(j % 8));
}

size_t TinyPcd8544::write(uint8_t c) {
    if (c == '\r') return 1;
    if (c == '\n') {
        column_ = 0;
        // After the sixth bank the text wraps back to the top.
        bank_ = (bank_ + 1) % 6;
        return 1;
    }
    // Characters past column 83 are dropped, each reporting 0 written, until the next newline.
    if (column_ >= kWidth) return 0;
    buffer_[bank_ * kWidth + column_++] = c;
    return 1;
}

void TinyPcd8544::display() {
    // Sets the address to column 0, bank 0, so the data bytes that follow fill the RAM from the
    // top-left.
    command(0x80);  // X 0
    command(0x40);  // bank 0
    if (hardware_) SPI.beginTransaction(settings_);
    // D/C high marks the bytes as data, and chip enable stays low across all 504 of them.
    digitalWrite(dc_, HIGH);
    digitalWrite(ce_, LOW);
    for (uint8_t b : buffer_) send(b);
    digitalWrite(ce_, HIGH);
    if (hardware_) SPI.endTransaction();
}

void TinyPcd8544::command(uint8_t c) {
    if (hardware_) SPI.beginTransaction(settings_);
    // D/C low marks the byte as a command.
    digitalWrite(dc_, LOW);
    digitalWrite(ce_, LOW);
    send(c);
    digitalWrite(ce_, HIGH);
    if (hardware_) SPI.endTransaction();
}

// Most significant bit first, sampled on the rising edge, as Adafruit's
// and u8g2's software SPI do it.
void TinyPcd8544::send(uint8_t b) {
    if (hardware_) {
        SPI.transfer(b);
        return;
    }
    for (uint8_t m = 0x80; m != 0; m = static_cast<uint8_t>(m >> 1)) {
        digitalWrite(din_, (b & m) != 0 ? HIGH : LOW);
        digitalWrite(sclk_, HIGH);
        digitalWrite(sclk_, LOW);
    }
}
