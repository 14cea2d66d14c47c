/*
 * Turns the comma-separated LINE=PIN list, plus an optional separate VDD pin, into an AvrWiring,
 * and prints a wiring back as text. kLines ties each line name to its member through a member
 * pointer, so parsing, the duplicate checks and the printout all walk the same six slots in the
 * same order. Pin names are parsed against the chip, so whether board pins are accepted depends on
 * mcu.
 */
#include "avr/avr_wiring.h"

#include <cctype>
#include <sstream>
#include <utility>
#include <vector>

namespace vitrolux {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

using Slot = std::optional<AvrPin> AvrWiring::*;

constexpr std::pair<const char*, Slot> kLines[] = {
    {"SCLK", &AvrWiring::sclk}, {"SDIN", &AvrWiring::sdin}, {"DC", &AvrWiring::dc},
    {"SCE", &AvrWiring::sce},   {"RES", &AvrWiring::res},   {"VDD", &AvrWiring::vdd},
};

}  // namespace

bool parseAvrWiring(const std::string& pins, const std::string& vdd, const std::string& mcu, AvrWiring& wiring,
                    std::string& error) {
    std::vector<std::pair<std::string, std::string>> named;
    std::stringstream items(pins);
    // An empty pins string gives no items and ends in the missing-SCLK error; an empty item
    // between two commas has no '=' and is refused.
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            error = "--pins " + item + ": not LINE=PIN, e.g. SCLK=PB5";
            return false;
        }
        std::string line = upper(item.substr(0, eq));
        if (line == "D/C") line = "DC";
        named.emplace_back(line, item.substr(eq + 1));
    }
    // The separate VDD pin is added last, so naming VDD in pins as well is reported as named
    // twice.
    if (!vdd.empty()) named.emplace_back("VDD", vdd);
    // The wiring is cleared before filling, so no pin left over from an earlier wiring counts as
    // taken.
    wiring = {};
    for (const auto& [line, pinName] : named) {
        Slot slot = nullptr;
        for (const auto& [name, s] : kLines)
            if (line == name) slot = s;
        if (slot == nullptr) {
            error = "--pins " + line + "=" + pinName + ": the lines are SCLK, SDIN, DC, SCE, RES and VDD";
            return false;
        }
        if (wiring.*slot) {
            error = "--pins: " + line + " is named twice";
            return false;
        }
        const std::optional<AvrPin> pin = parseAvrPin(pinName, mcu, error);
        if (!pin) return false;
        // This runs before the current slot is set, so it only finds lines assigned earlier;
        // comparing optionals never matches an empty slot.
        for (const auto& [other, s] : kLines) {
            if (wiring.*s == pin) {
                error = "--pins: " + line + " and " + other + " on the same pin " + avrPinName(*pin);
                return false;
            }
        }
        wiring.*slot = pin;
    }
    for (const auto& [name, slot] : kLines) {
        if (!(wiring.*slot) && std::string(name) != "VDD") {
            error = std::string("--pins: no pin for ") + name + " (SCLK, SDIN, DC, SCE and RES are needed)";
            return false;
        }
    }
    return true;
}

std::string avrWiringText(const AvrWiring& wiring) {
    std::string text;
    for (const auto& [name, slot] : kLines) {
        if (!text.empty()) text += ' ';
        // After a successful parse only VDD can be empty, and an empty VDD prints as supplied from
        // the start.
        text += std::string(name) + "=" + (wiring.*slot ? avrPinName(*(wiring.*slot)) : "on from the start");
    }
    return text;
}

}  // namespace vitrolux
