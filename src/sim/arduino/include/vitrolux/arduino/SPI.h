// Arduino's SPI library on the board's hardware SPI pins (SCK 13, MOSI
// 11): each byte's clock and data edges reach the module at the rate, bit
// order and mode of the transaction, as the AVR's SPI unit makes them.
// Chip select stays the sketch's own pin. The module sends nothing back:
// every read is 0.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "Arduino.h"

#define SPI_HAS_TRANSACTION 1

// The AVR core's values (CPOL in bit 3, CPHA in bit 2).
#define SPI_MODE0 0x00
#define SPI_MODE1 0x04
#define SPI_MODE2 0x08
#define SPI_MODE3 0x0C

// The clock as the AVR core divides 16 MHz.
#define SPI_CLOCK_DIV4 0x00
#define SPI_CLOCK_DIV16 0x01
#define SPI_CLOCK_DIV64 0x02
#define SPI_CLOCK_DIV128 0x03
#define SPI_CLOCK_DIV2 0x04
#define SPI_CLOCK_DIV8 0x05
#define SPI_CLOCK_DIV32 0x06

class SPISettings {
public:
    SPISettings() = default;
    SPISettings(uint32_t clock, BitOrder bitOrder, uint8_t dataMode)
        : clock_(clock), bitOrder_(bitOrder), dataMode_(dataMode) {}
    SPISettings(uint32_t clock, uint8_t bitOrder, uint8_t dataMode)
        : SPISettings(clock, bitOrder == LSBFIRST ? LSBFIRST : MSBFIRST, dataMode) {}
    // What the AVR's SPI unit makes of the request: the highest rate of
    // 16 MHz / 2, 4, ..., 128 that is not above it.
    uint32_t clock() const { return clock_; }
    BitOrder bitOrder() const { return bitOrder_; }
    uint8_t dataMode() const { return dataMode_; }

private:
    friend class SPIClass;
    uint32_t clock_ = 4000000;
    BitOrder bitOrder_ = MSBFIRST;
    uint8_t dataMode_ = SPI_MODE0;
};

class SPIClass {
public:
    // SCK and MOSI become outputs, low; SS an output too, as on the AVR.
    void begin();
    void end();
    void beginTransaction(SPISettings settings) { settings_ = settings; }
    void endTransaction() {}
    uint8_t transfer(uint8_t value);
    // Most significant byte first unless the order is LSBFIRST.
    uint16_t transfer16(uint16_t value);
    void transfer(void* buffer, size_t count);

    void setBitOrder(uint8_t bitOrder) { settings_.bitOrder_ = bitOrder == LSBFIRST ? LSBFIRST : MSBFIRST; }
    void setDataMode(uint8_t mode) { settings_.dataMode_ = mode; }
    void setClockDivider(uint8_t divider);
    void usingInterrupt(uint8_t interruptNumber) { (void)interruptNumber; }
    void notUsingInterrupt(uint8_t interruptNumber) { (void)interruptNumber; }

private:
    SPISettings settings_;
};

extern SPIClass SPI;
