// A pin of an AVR microcontroller as the command line names it: the port
// and bit ("PB5"), or an Arduino board's pin number ("D13", "A0") for the
// boards whose chip is named (atmega328p and its smaller siblings as on an
// Uno or a Nano, atmega2560 and atmega1280 as on a Mega, atmega32u4 as on a
// Leonardo or a Micro).
#pragma once

#include <optional>
#include <string>

namespace vitrolux {

struct AvrPin {
    char port = 'B';  // 'A'..'L'
    int bit = 0;      // 0..7
    bool operator==(const AvrPin&) const = default;
};

// "PB5", "D13", "A0"; nullopt with `error` (one line) for a name that is
// neither or that the chip's board lacks.
std::optional<AvrPin> parseAvrPin(const std::string& name, const std::string& mcu, std::string& error);

// "PB5".
std::string avrPinName(AvrPin pin);

// The hardware SPI unit's clock and data-out pins on `mcu` (nullopt for a
// chip this program does not know the SPI pins of).
struct SpiPins {
    AvrPin sck, mosi;
};
std::optional<SpiPins> hardwareSpiPins(const std::string& mcu);

}  // namespace vitrolux
