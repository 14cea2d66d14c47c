// Arduino's SPI library over the Vitrolux simulator: SCK and MOSI are the
// pins the board wires to SCLK and SDIN; chip select stays the sketch's.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "Arduino.h"

#define SPI_MODE0 0x00

class SPISettings {
public:
    SPISettings() = default;
    SPISettings(uint32_t clock, uint8_t bitOrder, uint8_t dataMode)
        : clock_(clock), bitOrder_(bitOrder), dataMode_(dataMode) {}
    uint32_t clock() const { return clock_; }
    uint8_t bitOrder() const { return bitOrder_; }
    uint8_t dataMode() const { return dataMode_; }

private:
    uint32_t clock_ = 4000000;
    uint8_t bitOrder_ = MSBFIRST;
    uint8_t dataMode_ = SPI_MODE0;
};

class SPIClass {
public:
    void begin();
    void end() {}
    void beginTransaction(const SPISettings& settings) { settings_ = settings; }
    void endTransaction() {}
    // Clocks `value` out in mode 0 at the transaction's rate; the module
    // sends nothing back, so the answer is 0.
    uint8_t transfer(uint8_t value);
    void transfer(void* buffer, size_t count);

private:
    SPISettings settings_;
};

extern SPIClass SPI;
