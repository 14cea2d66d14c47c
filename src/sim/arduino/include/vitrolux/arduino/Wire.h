// Arduino's I2C library with nothing on the bus: a graphics library's I2C
// helper compiles and links, and any device it looks for is absent
// (endTransmission answers 2, no acknowledge of the address).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "Stream.h"

#define WIRE_HAS_END 1
#define BUFFER_LENGTH 32

class TwoWire : public Stream {
public:
    void begin() {}
    void begin(uint8_t address) { (void)address; }
    void begin(int address) { (void)address; }
    void end() {}
    void setClock(uint32_t hz) { (void)hz; }
    void beginTransmission(uint8_t address) { (void)address; }
    void beginTransmission(int address) { (void)address; }
    uint8_t endTransmission(uint8_t sendStop = 1) {
        (void)sendStop;
        return 2;
    }
    uint8_t endTransmission(bool sendStop) { return endTransmission(static_cast<uint8_t>(sendStop)); }
    uint8_t requestFrom(uint8_t address, uint8_t quantity, uint8_t sendStop = 1) {
        (void)address;
        (void)quantity;
        (void)sendStop;
        return 0;
    }
    uint8_t requestFrom(int address, int quantity, int sendStop = 1) {
        (void)address;
        (void)quantity;
        (void)sendStop;
        return 0;
    }
    size_t write(uint8_t c) override {
        (void)c;
        return 1;
    }
    size_t write(const uint8_t* data, size_t size) override {
        (void)data;
        return size;
    }
    using Print::write;
    int available() override { return 0; }
    int read() override { return -1; }
    int peek() override { return -1; }
};

extern TwoWire Wire;
