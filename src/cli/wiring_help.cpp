#include "cli/wiring_help.h"

#include <cstdint>

#include "lcdlink/pin_map.h"

namespace vitrolux {

namespace {

struct Wire {
    std::uint8_t mask;  // data register bit, from the pin map
    const char* line;
    const char* what;
};

constexpr Wire kWires[] = {
    {pin::SCLK, "SCLK", "serial clock"},  {pin::SDIN, "SDIN", "serial data"},
    {pin::RES, "RES", "reset, active low"}, {pin::SCE, "SCE", "chip enable, active low"},
    {pin::DC, "D/C", "data/command"},     {pin::VDD, "VDD", "module supply"},
};

int bitOf(std::uint8_t mask) {
    int bit = 0;
    while ((mask >> bit) != 1) ++bit;
    return bit;
}

}  // namespace

std::string wiringHelpText() {
    std::string text = "Wiring (DB-25 of the port to the module):\n";
    for (const Wire& w : kWires) {
        const int bit = bitOf(w.mask);
        text += "  pin " + std::to_string(bit + 2) + "  data bit " + std::to_string(bit) +
                "  -> " + w.line + std::string(5 - std::string(w.line).size(), ' ') + w.what +
                "\n";
    }
    text +=
        "  pins 18-25 -> GND\n"
        "The supply comes from pin 7, which gives a few mA at most: enough for\n"
        "the controller (under 1 mA), not for the backlight, whose LEDs need a\n"
        "supply and resistor of their own. A 3.3 V module on a 5 V port needs a\n"
        "resistor of about 4.7 kOhm in series with each line (or a level shifter)\n"
        "and its supply brought down to 3.3 V. In PulseView's SPI decoder:\n"
        "CLK = SCLK, MOSI = SDIN, CS# = SCE (active low).\n";
    return text;
}

}  // namespace vitrolux
