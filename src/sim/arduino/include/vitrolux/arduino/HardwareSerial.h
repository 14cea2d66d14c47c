// The board's serial port: what the sketch prints goes to the program's
// standard error, so that standard output keeps the module's judgement.
// Nothing ever arrives.
#pragma once

#include "Stream.h"

#define SERIAL_8N1 0x06

class HardwareSerial : public Stream {
public:
    void begin(unsigned long baud, uint8_t config = SERIAL_8N1) {
        (void)baud;
        (void)config;
    }
    void end() {}
    int available() override { return 0; }
    int read() override { return -1; }
    int peek() override { return -1; }
    int availableForWrite() override { return 64; }
    void flush() override;
    size_t write(uint8_t c) override;
    size_t write(const uint8_t* buffer, size_t size) override;
    using Print::write;
    explicit operator bool() const { return true; }
};

extern HardwareSerial Serial;
