// An Arduino sketch for an Uno, built against Debian's Arduino core: the
// SPI library at 4 MHz, DC on pin 8, RES on 9, SCE on 10, the SPI unit's
// MOSI (11) and SCK (13). It draws the picture of pcd8544.h inverted
// (every byte complemented) in inverse video, so that the glass shows the
// same picture as the C firmwares.
#include <Arduino.h>
#include <SPI.h>

static const uint8_t kDc = 8, kRes = 9, kSce = 10;

static void command(uint8_t b) {
    digitalWrite(kDc, LOW);
    SPI.transfer(b);
}

void setup() {
    pinMode(kSce, OUTPUT);
    digitalWrite(kSce, HIGH);
    pinMode(kDc, OUTPUT);
    pinMode(kRes, OUTPUT);
    digitalWrite(kRes, LOW);
    delayMicroseconds(10);
    digitalWrite(kRes, HIGH);
    SPI.begin();
    SPI.beginTransaction(SPISettings(4000000, MSBFIRST, SPI_MODE0));
    digitalWrite(kSce, LOW);
    static const uint8_t kSetup[] = {0x21, 0xC8, 0x04, 0x13, 0x20, 0x0D, 0x80, 0x40};
    for (uint8_t b : kSetup) command(b);
    digitalWrite(kDc, HIGH);
    for (uint8_t bank = 0; bank < 6; ++bank)
        for (uint8_t x = 0; x < 84; ++x) SPI.transfer(static_cast<uint8_t>(~(x ^ static_cast<uint8_t>(bank * 37u))));
    digitalWrite(kSce, HIGH);
    SPI.endTransaction();
}

void loop() {}
