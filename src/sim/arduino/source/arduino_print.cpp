// Print's numbers and text as the Arduino core writes them, the serial
// port on standard error, and the I2C bus with nothing on it.
#include <Print.h>
#include <Wire.h>

#include <math.h>
#include <stdarg.h>
#include <stdio.h>

#include <HardwareSerial.h>

// The global objects sketches name; Serial's bytes go to standard error through the two writes at
// the end.
HardwareSerial Serial;
TwoWire Wire;

// Sends byte by byte through the one-byte write and stops at the first byte it refuses, so the
// count is what went out before that: 2 if the third of five fails.
size_t Print::write(const uint8_t* buffer, size_t size) {
    size_t n = 0;
    while (size-- > 0) {
        if (write(*buffer++) == 0) break;
        ++n;
    }
    return n;
}

// Digits are filled in from the end of a buffer sized for base 2, one character per bit plus the
// terminator, so a 64-bit value fits in any base from 2 up; letters are uppercase, so 255 in base
// 16 gives "FF". Zero still prints "0" because the loop body runs once.
size_t Print::printUnsigned(unsigned long long n, int base) {
    if (base < 2) base = 10;  // the core's choice for a base that makes no sense
    char digits[8 * sizeof n + 1];
    char* p = digits + sizeof digits;
    *--p = '\0';
    const auto b = static_cast<unsigned long long>(base);
    do {
        const auto d = static_cast<char>(n % b);
        *--p = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        n /= b;
    } while (n != 0);
    return write(p);
}

// Subtracting from 0ull gives the magnitude even for the most negative long long, where plain
// negation would overflow.
size_t Print::printSigned(long long n, int base) {
    // Negative numbers carry a sign in decimal only; other bases show the
    // two's complement of the type, as the core does.
    if (base == 10 && n < 0) return print('-') + printUnsigned(0ull - static_cast<unsigned long long>(n), 10);
    return printUnsigned(static_cast<unsigned long long>(n), base);
}

size_t Print::print(const __FlashStringHelper* text) { return write(reinterpret_cast<const char*>(text)); }
size_t Print::print(const String& text) { return write(text.c_str(), text.length()); }
size_t Print::print(const char text[]) { return write(text); }
size_t Print::print(char c) { return write(static_cast<uint8_t>(c)); }
size_t Print::print(unsigned char n, int base) { return printUnsigned(n, base); }
// In other bases an int, and a long below, is cast to its own unsigned width first, so -1 in base
// 16 prints one F per four bits of that type.
size_t Print::print(int n, int base) {
    return base == 10 ? printSigned(n, base) : printUnsigned(static_cast<unsigned int>(n), base);
}
size_t Print::print(unsigned int n, int base) { return printUnsigned(n, base); }
size_t Print::print(long n, int base) {
    return base == 10 ? printSigned(n, base) : printUnsigned(static_cast<unsigned long>(n), base);
}
size_t Print::print(unsigned long n, int base) { return printUnsigned(n, base); }
size_t Print::print(long long n, int base) { return printSigned(n, base); }
size_t Print::print(unsigned long long n, int base) { return printUnsigned(n, base); }
size_t Print::print(const Printable& p) { return p.printTo(*this); }

// As the core: rounded to `digits` decimals, "nan", "inf", "ovf" past 32 bits.
size_t Print::print(double n, int digits) {
    if (isnan(n)) return write("nan");
    if (isinf(n)) return write("inf");
    if (n > 4294967040.0 || n < -4294967040.0) return write("ovf");
    size_t count = 0;
    if (n < 0.0) {
        count += print('-');
        n = -n;
    }
    // Half of the last shown decimal is added before truncating: with 2 digits, 2.999 becomes
    // 3.004, so the whole part is 3 and the decimals "00".
    double rounding = 0.5;
    for (int i = 0; i < digits; ++i) rounding /= 10.0;
    n += rounding;
    const auto whole = static_cast<unsigned long>(n);
    double rest = n - static_cast<double>(whole);
    count += print(whole);
    if (digits > 0) count += print('.');
    // Each decimal comes from multiplying the remainder by ten and truncating, so zeros after the
    // point are kept: a rest of 0.004 yields "0" and then "0".
    while (digits-- > 0) {
        rest *= 10.0;
        const auto digit = static_cast<unsigned int>(rest);
        count += print(digit);
        rest -= digit;
    }
    return count;
}

// Lines end in a carriage return and a line feed.
size_t Print::println() { return write("\r\n"); }
size_t Print::println(const __FlashStringHelper* text) { return print(text) + println(); }
size_t Print::println(const String& text) { return print(text) + println(); }
size_t Print::println(const char text[]) { return print(text) + println(); }
size_t Print::println(char c) { return print(c) + println(); }
size_t Print::println(unsigned char n, int base) { return print(n, base) + println(); }
size_t Print::println(int n, int base) { return print(n, base) + println(); }
size_t Print::println(unsigned int n, int base) { return print(n, base) + println(); }
size_t Print::println(long n, int base) { return print(n, base) + println(); }
size_t Print::println(unsigned long n, int base) { return print(n, base) + println(); }
size_t Print::println(long long n, int base) { return print(n, base) + println(); }
size_t Print::println(unsigned long long n, int base) { return print(n, base) + println(); }
size_t Print::println(double n, int digits) { return print(n, digits) + println(); }
size_t Print::println(const Printable& p) { return print(p) + println(); }

// Output longer than 255 characters is cut by vsnprintf; strlen of the buffer, not the returned
// length, decides how much is written, so only what fit goes out.
size_t Print::printf(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n <= 0 ? 0 : write(buffer, strlen(buffer));
}

// A failed fputc counts as zero bytes, which ends Print::write's loop at that byte.
size_t HardwareSerial::write(uint8_t c) { return fputc(c, stderr) == EOF ? 0 : 1; }
size_t HardwareSerial::write(const uint8_t* buffer, size_t size) { return fwrite(buffer, 1, size, stderr); }
void HardwareSerial::flush() { fflush(stderr); }
