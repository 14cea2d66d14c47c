/* The Arduino core's interface on the PC, over Vitrolux's simulated
 * PCD8544 module: a sketch and the display libraries it uses compile
 * unmodified and drive the module's lines through the board's pins
 * (vitrolux_board.h says which pin reaches which line and what each call
 * costs). Time passes only through the calls: each costs about what it
 * takes on a 16 MHz AVR board, delays what they ask.
 *
 * The board is an Uno: pins 0 to 19 (A0 to A5 are 14 to 19), hardware SPI
 * on SS 10, MOSI 11, MISO 12, SCK 13. */
#ifndef VITROLUX_ARDUINO_H
#define VITROLUX_ARDUINO_H

/* The IDE's version, which libraries test (ARDUINO >= 100). */
#ifndef ARDUINO
#define ARDUINO 10819
#endif

#include <math.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "avr/pgmspace.h"

#define HIGH 0x1
#define LOW 0x0

#define INPUT 0x0
#define OUTPUT 0x1
#define INPUT_PULLUP 0x2

#define PI 3.1415926535897932384626433832795
#define HALF_PI 1.5707963267948966192313216916398
#define TWO_PI 6.283185307179586476925286766559
#define DEG_TO_RAD 0.017453292519943295769236907684886
#define RAD_TO_DEG 57.295779513082320876798154814105

#define DEC 10
#define HEX 16
#define OCT 8
#define BIN 2

#define LED_BUILTIN 13

#define radians(deg) ((deg) * DEG_TO_RAD)
#define degrees(rad) ((rad) * RAD_TO_DEG)
#define sq(x) ((x) * (x))
#define constrain(amt, low, high) ((amt) < (low) ? (low) : ((amt) > (high) ? (high) : (amt)))

#define lowByte(w) ((uint8_t)((w) & 0xff))
#define highByte(w) ((uint8_t)((w) >> 8))
#define bitRead(value, bit) (((value) >> (bit)) & 0x01)
#define bitSet(value, bit) ((value) |= (1UL << (bit)))
#define bitClear(value, bit) ((value) &= ~(1UL << (bit)))
#define bitToggle(value, bit) ((value) ^= (1UL << (bit)))
#define bitWrite(value, bit, bitvalue) ((bitvalue) ? bitSet(value, bit) : bitClear(value, bit))
#define bit(b) (1UL << (b))

#define interrupts()
#define noInterrupts()
#define clockCyclesPerMicrosecond() 16L
#define F_CPU_HZ 16000000L

typedef uint8_t byte;
typedef bool boolean;
typedef unsigned int word;

#ifdef __cplusplus
/* A type, as newer cores make it, so that libraries can name it; the
 * values stay usable wherever a number is expected. */
enum BitOrder : uint8_t { LSBFIRST = 0, MSBFIRST = 1 };
#else
typedef enum { LSBFIRST = 0, MSBFIRST = 1 } BitOrder;
#endif

/* The Uno's pins_arduino.h. */
#ifdef __cplusplus
static const uint8_t SS = 10;
static const uint8_t MOSI = 11;
static const uint8_t MISO = 12;
static const uint8_t SCK = 13;
static const uint8_t A0 = 14;
static const uint8_t A1 = 15;
static const uint8_t A2 = 16;
static const uint8_t A3 = 17;
static const uint8_t A4 = 18;
static const uint8_t A5 = 19;
static const uint8_t SDA = 18;
static const uint8_t SCL = 19;
#endif
#define NUM_DIGITAL_PINS 20

#ifdef __cplusplus
extern "C" {
#endif

/* A pin is an input, driving nothing, until pinMode(pin, OUTPUT); it then
 * drives its latch's level, low unless digitalWrite set it before. */
void pinMode(uint8_t pin, uint8_t mode);
void digitalWrite(uint8_t pin, uint8_t value);
/* An output reads its latch; an input its pull-up (HIGH with
 * INPUT_PULLUP), nothing else drives the board's pins here. */
int digitalRead(uint8_t pin);
/* No analogue side: the pin's latch follows (0 low, else high), reads give 0. */
void analogWrite(uint8_t pin, int value);
int analogRead(uint8_t pin);

unsigned long millis(void);
unsigned long micros(void);
void delay(unsigned long ms);
void delayMicroseconds(unsigned int us);
void yield(void);

uint8_t shiftIn(uint8_t dataPin, uint8_t clockPin, uint8_t bitOrder);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* As the AVR core's: data, clock high, clock low, per bit. */
void shiftOut(uint8_t dataPin, uint8_t clockPin, uint8_t bitOrder, uint8_t value);
void shiftOut(uint8_t dataPin, uint8_t clockPin, BitOrder bitOrder, uint8_t value);

/* Arduino's random: from the C library's generator, seeded by randomSeed. */
long random(long howbig);
long random(long howsmall, long howbig);
void randomSeed(unsigned long seed);
long map(long x, long in_min, long in_max, long out_min, long out_max);

/* min and max as functions, so that the standard headers included after
 * them still compile; by value, as the AVR core's macros take a class's
 * static constant without needing its definition. */
template <class T, class L>
auto min(T a, L b) -> decltype((b < a) ? b : a) {
    return (b < a) ? b : a;
}
template <class T, class L>
auto max(T a, L b) -> decltype((b < a) ? b : a) {
    return (a < b) ? b : a;
}

#include "HardwareSerial.h"
#include "WString.h"
#else
void shiftOut(uint8_t dataPin, uint8_t clockPin, uint8_t bitOrder, uint8_t value);
#define min(a, b) ((a) < (b) ? (a) : (b))
#define max(a, b) ((a) > (b) ? (a) : (b))
#endif

/* The sketch's own two functions. */
#ifdef __cplusplus
void setup(void);
void loop(void);
#endif

#endif /* VITROLUX_ARDUINO_H */
