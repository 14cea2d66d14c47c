// Pin names as the command line gives them, checked against the chips'
// data sheets and the Arduino boards' pin tables (pins_arduino.h).
#include <gtest/gtest.h>

#include "avr/avr_pin.h"
#include "avr/avr_wiring.h"

namespace vitrolux {
namespace {

struct PinCase {
    const char* name;
    const char* mcu;
    char port;
    int bit;
};

TEST(AvrPin, PortAndBoardNames) {
    const PinCase cases[] = {
        {"PB5", "atmega328p", 'B', 5}, {"pd7", "atmega2560", 'D', 7}, {"PL0", "atmega2560", 'L', 0},
        // Uno and Nano: D0-D7 on port D, D8-D13 on port B, A0-A5 on port C.
        {"D0", "atmega328p", 'D', 0},  {"D7", "atmega328p", 'D', 7},  {"D8", "atmega328p", 'B', 0},
        {"D13", "atmega328p", 'B', 5}, {"A0", "atmega328p", 'C', 0},  {"D19", "atmega328p", 'C', 5},
        {"a5", "atmega168", 'C', 5},
        // Mega: the LED on PB7, SPI on D50-D53, A0-A15 on ports F and K.
        {"D13", "atmega2560", 'B', 7}, {"D2", "atmega2560", 'E', 4},  {"D4", "atmega2560", 'G', 5},
        {"D30", "atmega2560", 'C', 7}, {"D42", "atmega2560", 'L', 7}, {"D51", "atmega2560", 'B', 2},
        {"D52", "atmega2560", 'B', 1}, {"D53", "atmega1280", 'B', 0}, {"A0", "atmega2560", 'F', 0},
        {"A15", "atmega2560", 'K', 7}, {"D69", "atmega2560", 'K', 7},
        // Leonardo and Micro: D0/D1 the serial pins PD2/PD3, D2/D3 the I2C
        // pins PD1/PD0, the LED D13 on PC7, SPI on D14-D17 (MISO PB3, SCK
        // PB1, MOSI PB2, SS PB0), A0-A5 on PF7, PF6, PF5, PF4, PF1, PF0,
        // A6-A11 shared with D4, D6, D8, D9, D10, D12, D30 the TX LED (PD5).
        {"D0", "atmega32u4", 'D', 2},  {"D1", "atmega32u4", 'D', 3},  {"D2", "atmega32u4", 'D', 1},
        {"D3", "atmega32u4", 'D', 0},  {"D4", "atmega32u4", 'D', 4},  {"D5", "atmega32u4", 'C', 6},
        {"D6", "atmega32u4", 'D', 7},  {"D7", "atmega32u4", 'E', 6},  {"D8", "atmega32u4", 'B', 4},
        {"D9", "atmega32u4", 'B', 5},  {"D10", "atmega32u4", 'B', 6}, {"D11", "atmega32u4", 'B', 7},
        {"D12", "atmega32u4", 'D', 6}, {"D13", "atmega32u4", 'C', 7}, {"D15", "atmega32u4", 'B', 1},
        {"D16", "atmega32u4", 'B', 2}, {"A0", "atmega32u4", 'F', 7},  {"A1", "atmega32u4", 'F', 6},
        {"A2", "atmega32u4", 'F', 5},  {"A3", "atmega32u4", 'F', 4},  {"A4", "atmega32u4", 'F', 1},
        {"A5", "atmega32u4", 'F', 0},  {"D23", "atmega32u4", 'F', 0}, {"A6", "atmega32u4", 'D', 4},
        {"A7", "atmega32u4", 'D', 7},  {"A11", "atmega32u4", 'D', 6}, {"D30", "atmega32u4", 'D', 5},
    };
    for (const PinCase& c : cases) {
        std::string error;
        const std::optional<AvrPin> pin = parseAvrPin(c.name, c.mcu, error);
        ASSERT_TRUE(pin) << c.name << " on " << c.mcu << ": " << error;
        EXPECT_EQ(*pin, (AvrPin{c.port, c.bit})) << c.name << " on " << c.mcu;
    }
}

TEST(AvrPin, RefusedNamesSayWhy) {
    const struct {
        const char* name;
        const char* mcu;
        const char* words;
    } cases[] = {
        {"PB8", "atmega328p", "not a port pin"},   {"PM1", "atmega328p", "not a port pin"},
        {"X13", "atmega328p", "not a port pin"},   {"D", "atmega328p", "not a port pin"},
        {"D20", "atmega328p", "Uno/Nano has no such pin"}, {"A6", "atmega328p", "Uno/Nano has no such pin"},
        {"D70", "atmega2560", "Mega has no such pin"},     {"A16", "atmega2560", "Mega has no such pin"},
        {"A12", "atmega32u4", "Leonardo/Micro has no such pin"},
        {"D31", "atmega32u4", "Leonardo/Micro has no such pin"},
        {"D13", "atmega1284p", "name atmega1284p's pins as PB5"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseAvrPin(c.name, c.mcu, error)) << c.name;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.name << ": " << error;
    }
}

TEST(AvrPin, SpiUnitPinsFromTheDataSheets) {
    // atmega328p: SCK PB5, MOSI PB3; atmega2560: SCK PB1, MOSI PB2;
    // atmega1284p: SCK PB7, MOSI PB5.
    EXPECT_EQ(hardwareSpiPins("atmega328p")->sck, (AvrPin{'B', 5}));
    EXPECT_EQ(hardwareSpiPins("atmega328p")->mosi, (AvrPin{'B', 3}));
    EXPECT_EQ(hardwareSpiPins("atmega2560")->sck, (AvrPin{'B', 1}));
    EXPECT_EQ(hardwareSpiPins("atmega2560")->mosi, (AvrPin{'B', 2}));
    EXPECT_EQ(hardwareSpiPins("atmega1284p")->sck, (AvrPin{'B', 7}));
    EXPECT_EQ(hardwareSpiPins("atmega1284p")->mosi, (AvrPin{'B', 5}));
    EXPECT_FALSE(hardwareSpiPins("attiny85"));
}

TEST(AvrWiring, LinesFromTheCommandLine) {
    AvrWiring w;
    std::string error;
    ASSERT_TRUE(parseAvrWiring("SCLK=D13,SDIN=D11,D/C=D8,SCE=D10,RES=D9", "", "atmega328p", w, error)) << error;
    EXPECT_EQ(*w.sclk, (AvrPin{'B', 5}));
    EXPECT_EQ(*w.dc, (AvrPin{'B', 0}));
    EXPECT_FALSE(w.vdd);
    EXPECT_EQ(avrWiringText(w), "SCLK=PB5 SDIN=PB3 DC=PB0 SCE=PB2 RES=PB1 VDD=on from the start");
    ASSERT_TRUE(parseAvrWiring("sclk=PB5,sdin=PB3,dc=PB0,sce=PB2,res=PB1", "PD7", "atmega328p", w, error));
    EXPECT_EQ(*w.vdd, (AvrPin{'D', 7}));

    const struct {
        const char* pins;
        const char* vdd;
        const char* words;
    } bad[] = {
        {"SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2", "", "no pin for RES"},
        {"SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB5", "", "RES and SCLK on the same pin PB5"},
        {"SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1,SCLK=PB4", "", "SCLK is named twice"},
        {"SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1,LED=PB4", "", "the lines are SCLK"},
        {"SCLK=PB5,SDIN", "", "not LINE=PIN"},
        {"SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1", "PB1", "VDD and RES on the same pin"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(parseAvrWiring(c.pins, c.vdd, "atmega328p", w, error)) << c.pins;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.pins << ": " << error;
    }
}

}  // namespace
}  // namespace vitrolux
