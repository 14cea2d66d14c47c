/*
 * Turns pin names into a port letter and bit for a named AVR chip, and looks up that chip's
 * hardware SPI clock and data-out pins. parseAvrPin takes the port form "PB5" for any chip. The
 * board forms "D13" and "A0" go through the chip's row in kChips to its board table, whose string
 * holds two characters per pin, numbered from zero. Chips are matched by exact, case-sensitive
 * name, so an empty or unlisted name has no board and no SPI pins.
 */
#include "avr/avr_pin.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace vitrolux {

namespace {

// Each board's pins in the order of its pin numbers, as the Arduino core's
// pins_arduino.h lists them: "D5" is entry 5, "A0" the first analog one.
struct BoardTable {
    std::string_view name;
    std::string_view pins;  // two characters a pin: port letter, bit digit
    int firstAnalog;
    int analogCount;
};

// For A0 on this table, firstAnalog 14 points at characters 28 and 29, which are "C0": port C, bit
// 0.
constexpr BoardTable kUno{"Uno/Nano",
                          "D0D1D2D3D4D5D6D7B0B1B2B3B4B5C0C1C2C3C4C5", 14, 6};
// D numbers run past the digital pins into the analog ones: with 54 digital and 16 analog entries,
// D54 reads the same entry as A0.
constexpr BoardTable kMega{"Mega",
                           "E0E1E4E5G5E3H3H4H5H6B4B5B6B7J1J0H1H0D3D2D1D0"
                           "A0A1A2A3A4A5A6A7C7C6C5C4C3C2C1C0D7G2G1G0"
                           "L7L6L5L4L3L2L1L0B3B2B1B0"
                           "F0F1F2F3F4F5F6F7K0K1K2K3K4K5K6K7",
                           54, 16};
// Leonardo and Micro (atmega32u4): D14-D17 are the SPI header's MISO, SCK,
// MOSI and SS, D18-D23 the analog pins A0-A5, D24-D29 the analog inputs
// A6-A11 that share D4, D6, D8, D9, D10 and D12, D30 the TX LED.
constexpr BoardTable kLeonardo{"Leonardo/Micro",
                               "D2D3D1D0D4C6D7E6B4B5B6B7D6C7B3B1B2B0F7F6F5F4F1F0"
                               "D4D7B4B5B6D6D5",
                               18, 12};

// A chip whose board is null accepts only port names such as PB5, but its SPI pins are still
// known.
struct ChipFacts {
    std::string_view mcu;
    const BoardTable* board;
    SpiPins spi;
};

constexpr SpiPins kSpiOnB53{{'B', 5}, {'B', 3}};
constexpr SpiPins kSpiOnB12{{'B', 1}, {'B', 2}};
constexpr SpiPins kSpiOnB75{{'B', 7}, {'B', 5}};

constexpr std::array kChips{
    ChipFacts{"atmega328p", &kUno, kSpiOnB53}, ChipFacts{"atmega328", &kUno, kSpiOnB53},
    ChipFacts{"atmega168p", &kUno, kSpiOnB53}, ChipFacts{"atmega168", &kUno, kSpiOnB53},
    ChipFacts{"atmega88", &kUno, kSpiOnB53},   ChipFacts{"atmega48", &kUno, kSpiOnB53},
    ChipFacts{"atmega8", &kUno, kSpiOnB53},    ChipFacts{"atmega2560", &kMega, kSpiOnB12},
    ChipFacts{"atmega1280", &kMega, kSpiOnB12}, ChipFacts{"atmega32u4", &kLeonardo, kSpiOnB12},
    ChipFacts{"atmega644p", nullptr, kSpiOnB75}, ChipFacts{"atmega644", nullptr, kSpiOnB75},
    ChipFacts{"atmega1284p", nullptr, kSpiOnB75}, ChipFacts{"atmega1284", nullptr, kSpiOnB75},
    ChipFacts{"atmega16", nullptr, kSpiOnB75},  ChipFacts{"atmega32", nullptr, kSpiOnB75},
};

const ChipFacts* chipFacts(const std::string& mcu) {
    for (const ChipFacts& c : kChips)
        if (c.mcu == mcu) return &c;
    return nullptr;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The decimal number after the first character, or -1.
int numberAfterLetter(const std::string& s) {
    // The name must be two or three characters long, so the number is 0 to 99: "D5" and "D05" both
    // give 5, while "D100" gives -1.
    if (s.size() < 2 || s.size() > 3) return -1;
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

}  // namespace

std::optional<AvrPin> parseAvrPin(const std::string& name, const std::string& mcu, std::string& error) {
    const std::string s = upper(name);
    // The port form is checked first and accepts any port from A to L, whether or not the chip has
    // that port, so "PB5" never reaches the board tables and needs no chip name.
    if (s.size() == 3 && s[0] == 'P' && s[1] >= 'A' && s[1] <= 'L' && s[2] >= '0' && s[2] <= '7')
        return AvrPin{s[1], s[2] - '0'};
    const int n = numberAfterLetter(s);
    if (n < 0 || (s[0] != 'D' && s[0] != 'A')) {
        error = "pin " + name + ": not a port pin such as PB5 nor a board pin such as D13 or A0";
        return std::nullopt;
    }
    const ChipFacts* chip = chipFacts(mcu);
    // With an empty mcu no chip matches, so board names only work once the chip is named.
    if (chip == nullptr || chip->board == nullptr) {
        error = "pin " + name + ": board pin numbers are known for atmega328p, atmega168, atmega88, "
                "atmega48, atmega8 (Uno, Nano), atmega2560, atmega1280 (Mega) and atmega32u4 (Leonardo, "
                "Micro); name " + mcu + "'s pins as PB5";
        return std::nullopt;
    }
    const BoardTable& board = *chip->board;
    // An analog number is offset into the table and must be below analogCount, so "A6" on the Uno
    // is refused; a D number is bounded only by the table's length.
    const int index = s[0] == 'A' ? (n < board.analogCount ? board.firstAnalog + n : -1) : n;
    // Each entry is two characters, so D20 on the Uno's 20-entry, 40-character table starts at
    // character 40 and is refused.
    if (index < 0 || static_cast<std::size_t>(index) * 2 >= board.pins.size()) {
        error = "pin " + name + ": the " + std::string(board.name) + " has no such pin";
        return std::nullopt;
    }
    const std::size_t at = static_cast<std::size_t>(index) * 2;
    // The second character is an ASCII digit, turned into the bit 0 to 7.
    return AvrPin{board.pins[at], board.pins[at + 1] - '0'};
}

std::string avrPinName(AvrPin pin) { return std::string("P") + pin.port + static_cast<char>('0' + pin.bit); }

std::optional<SpiPins> hardwareSpiPins(const std::string& mcu) {
    const ChipFacts* chip = chipFacts(mcu);
    if (chip == nullptr) return std::nullopt;
    return chip->spi;
}

}  // namespace vitrolux
