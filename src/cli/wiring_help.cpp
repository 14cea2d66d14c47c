/*
 * Builds the wiring section of --help: one line for each of the six data bits from the pin map,
 * then fixed text on ground, supply and signal levels.
 */
#include "cli/wiring_help.h"

#include <cstdint>

#include "lcdlink/pin_map.h"

namespace vitrolux {

std::string wiringHelpText() {
    std::string text = "Wiring (DB-25 of the port to the module):\n";
    // Data bit order, bit 0 first, as the connector's pins run.
    for (int bit = 0; bit < 6; ++bit) {
        // Data bit b sits on DB-25 pin b+2, so bit 0 is pin 2. The pin map is looked up by the
        // bit's mask, 1 << b.
        const ModuleLine& w = moduleLine(static_cast<std::uint8_t>(1u << bit));
        // The label is padded with spaces to five characters so the uses line up in one column.
        text += "  pin " + std::to_string(bit + 2) + "  data bit " + std::to_string(bit) +
                "  -> " + w.label + std::string(5 - std::string(w.label).size(), ' ') + w.use +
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
