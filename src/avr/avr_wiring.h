// Which AVR pin drives which module line, from the command line's
// "SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1" (board pins such as D13 too).
#pragma once

#include <string>

#include "avr/avr_lines.h"

namespace vitrolux {

// SCLK, SDIN, DC (or D/C), SCE and RES are needed, VDD may be named here or
// as `vdd`; two lines on one pin are refused. False with `error` (one line).
bool parseAvrWiring(const std::string& pins, const std::string& vdd, const std::string& mcu, AvrWiring& wiring,
                    std::string& error);

// "SCLK=PB5 SDIN=PB3 DC=PB0 SCE=PB2 RES=PB1 VDD=on from the start".
std::string avrWiringText(const AvrWiring& wiring);

}  // namespace vitrolux
