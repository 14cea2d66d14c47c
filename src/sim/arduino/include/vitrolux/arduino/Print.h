// Arduino's Print: text and numbers out through one write(uint8_t) that a
// display library or a serial port supplies.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "Printable.h"
#include "WString.h"

// The same values that Arduino.h defines; an identical redefinition is allowed, so either header
// may be included first.
#define DEC 10
#define HEX 16
#define OCT 8
#define BIN 2

class Print {
public:
    virtual ~Print() = default;

    virtual size_t write(uint8_t c) = 0;
    // Virtual so that a sink taking a whole block at once, such as HardwareSerial, can replace it.
    virtual size_t write(const uint8_t* buffer, size_t size);
    // A null pointer writes nothing and returns 0; otherwise strlen sets the length, so the
    // terminating zero is never sent.
    size_t write(const char* str) { return str == nullptr ? 0 : write(str, strlen(str)); }
    // Reinterprets the characters as bytes so the buffer overload, possibly overridden, does the
    // work.
    size_t write(const char* buffer, size_t size) { return write(reinterpret_cast<const uint8_t*>(buffer), size); }
    // 0 in this base class; HardwareSerial answers 64.
    virtual int availableForWrite() { return 0; }
    virtual void flush() {}

    int getWriteError() const { return writeError_; }
    void clearWriteError() { writeError_ = 0; }

    size_t print(const __FlashStringHelper* text);
    size_t print(const String& text);
    size_t print(const char text[]);
    size_t print(char c);
    size_t print(unsigned char n, int base = DEC);
    size_t print(int n, int base = DEC);
    size_t print(unsigned int n, int base = DEC);
    size_t print(long n, int base = DEC);
    size_t print(unsigned long n, int base = DEC);
    size_t print(long long n, int base = DEC);
    size_t print(unsigned long long n, int base = DEC);
    size_t print(double n, int digits = 2);
    size_t print(const Printable& p);

    size_t println(const __FlashStringHelper* text);
    size_t println(const String& text);
    size_t println(const char text[]);
    size_t println(char c);
    size_t println(unsigned char n, int base = DEC);
    size_t println(int n, int base = DEC);
    size_t println(unsigned int n, int base = DEC);
    size_t println(long n, int base = DEC);
    size_t println(unsigned long n, int base = DEC);
    size_t println(long long n, int base = DEC);
    size_t println(unsigned long long n, int base = DEC);
    size_t println(double n, int digits = 2);
    size_t println(const Printable& p);
    size_t println();

    // Argument 2 is the format and 3 the first value because argument 1 is the implicit this, so
    // the compiler checks calls as it does for printf.
    size_t printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    // A subclass records a failure here; getWriteError reads it back until clearWriteError resets
    // it to 0.
    void setWriteError(int err = 1) { writeError_ = err; }

private:
    size_t printUnsigned(unsigned long long n, int base);
    size_t printSigned(long long n, int base);
    int writeError_ = 0;
};
