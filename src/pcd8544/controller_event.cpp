/*
 * Turns a ControllerEvent into one line of English. describe() picks the text by kind, hands
 * commands, data runs and cut bytes to the helpers below, and appends the warning from
 * warningText() after a dash.
 */
#include "pcd8544/controller_event.h"

#include <cmath>

#include "pcd8544/lcd_glass.h"

namespace vitrolux {

namespace {

std::string num(int v) { return std::to_string(v); }

// Volts with two decimals and a point, whatever the C locale says.
std::string volts(double v) {
    // Rounds to whole hundredths first: 7.38 gives 738, printed as 7 and 38; 7.05 gives 705, whose
    // 5 is padded to ".05".
    const long centi = std::lround(v * 100.0);
    const long frac = centi % 100;
    return std::to_string(centi / 100) + (frac < 10 ? ".0" : ".") + std::to_string(frac) + " V";
}

std::string hex(std::uint8_t b) {
    const char* digits = "0123456789ABCDEF";
    // High nibble then low nibble, in upper case: 47 gives 0x2F.
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

std::string commandText(const ControllerEvent& e) {
    const std::uint8_t b = e.byte;
    switch (e.instruction) {
    case Instruction::Nop:
        return "NOP";
    case Instruction::FunctionSet:
        // Bits 2, 1 and 0 of the byte are PD, V and H.
        return "Function set: PD " + num((b >> 2) & 1) + ", V " + num((b >> 1) & 1) + ", H " +
               num(b & 1);
    case Instruction::DisplayControl: {
        static const char* const kModes[] = {"Display blank", "Display all on", "Display normal",
                                             "Display inverse"};
        // D (bit 2) moves to bit 1 of the index and E (bit 0) stays where it is: D 1, E 0 gives
        // index 2, "Display normal".
        return kModes[((b >> 1) & 2) | (b & 1)];  // D E
    }
    case Instruction::SetY:
        // Only the operand bits are masked, so an out-of-range Set Y or Set X still shows its
        // number, and the warning tells the range.
        return "Set Y " + num(b & 0x07);
    case Instruction::SetX:
        return "Set X " + num(b & 0x7F);
    case Instruction::TemperatureControl:
        return "Temperature coefficient " + num(b & 0x03);
    case Instruction::BiasSystem:
        return "Bias system " + num(b & 0x07) + " (1/" + num(biasDivisor(b & 0x07)) + ")";
    case Instruction::SetVop: {
        const std::uint8_t vop = b & 0x7F;
        if (vop == 0) return "Vop 0 (VLCD generator off)";
        // When vlcdClamped() holds, generatedVlcd() is given as the voltage and vlcd() as what it
        // was clamped from.
        if (vlcdClamped(vop))
            return "Vop " + num(vop) + " (VLCD " + volts(generatedVlcd(vop)) + ", clamped from " +
                   volts(vlcd(vop)) + ")";
        return "Vop " + num(vop) + " (VLCD " + volts(vlcd(vop)) + ")";
    }
    case Instruction::Reserved:
        // classifyByte leaves a display control with DB1 set as Reserved, so its warning is what
        // names it here.
        if (e.warning == ControllerWarning::DisplayDb1) return "Display control " + hex(b);
        return "Command " + hex(b);
    }
    return "Command " + hex(b);
}

std::string dataText(const ControllerEvent& e) {
    std::string s = num(static_cast<int>(e.count)) + (e.count == 1 ? " data byte" : " data bytes");
    if (e.count == 1) {
        s += ", bank " + num(e.y) + ", X " + num(e.x);
    } else if (!e.vertical && e.y == e.lastY && e.lastX >= e.x) {
        s += ", bank " + num(e.y) + ", X " + num(e.x) + "–" + num(e.lastX);
    } else if (e.vertical && e.x == e.lastX && e.lastY >= e.y) {
        s += ", X " + num(e.x) + ", banks " + num(e.y) + "–" + num(e.lastY);
    } else {
        // A run whose last address is on another bank or column, or comes before its first, names
        // both ends in full.
        s += ", bank " + num(e.y) + " X " + num(e.x) + " to bank " + num(e.lastY) + " X " +
             num(e.lastX);
    }
    if (e.vertical) s += " (vertical addressing)";
    if (e.poweredDown) s += " (power-down: stored, not shown)";
    return s;
}

std::string cutText(const ControllerEvent& e) {
    // Any cause but the chip enable or reset line is put down to the supply.
    const char* by = e.cause == ByteCutCause::ChipEnable ? "SCE"
                     : e.cause == ByteCutCause::Reset    ? "RES"
                                                         : "the supply";
    return std::string("Byte cut short by ") + by + " after " + num(static_cast<int>(e.count)) +
           (e.count == 1 ? " bit" : " bits");
}

}  // namespace

std::string warningText(const ControllerEvent& e) {
    switch (e.warning) {
    case ControllerWarning::None:
        return {};
    case ControllerWarning::BeforeReset:
        return "before the first reset since power-on: result undefined";
    case ControllerWarning::OtherInstructionSet:
        // H tells which set the byte was taken for: with H = 1 it was a basic-set command.
        return e.extendedSet ? "a basic-set command sent with H = 1: ignored"
                             : "an extended-set command sent with H = 0: ignored";
    case ControllerWarning::Reserved:
        return "no instruction has this code: ignored";
    case ControllerWarning::DisplayDb1:
        return "DB1 must be 0: ignored";
    case ControllerWarning::XOutOfRange:
        return "X > 83 addresses no RAM";
    case ControllerWarning::YOutOfRange:
        return "Y > 5 addresses no RAM";
    case ControllerWarning::OutsideRam:
        return "no RAM at this address: lost";
    case ControllerWarning::Lost:
        return "lost";
    }
    return {};
}

std::string describe(const ControllerEvent& e) {
    std::string s;
    switch (e.kind) {
    case ControllerEventKind::SupplyOn:
        s = "Supply on (registers and RAM undefined until a reset)";
        break;
    case ControllerEventKind::SupplyOff:
        s = "Supply off";
        break;
    case ControllerEventKind::Reset:
        s = "Reset";
        break;
    case ControllerEventKind::Command:
        s = commandText(e);
        break;
    case ControllerEventKind::Data:
        s = dataText(e);
        break;
    case ControllerEventKind::Frame:
        s = "Frame: " + num(static_cast<int>(e.count)) + " data bytes, each bank after Set X 0, Set Y";
        break;
    case ControllerEventKind::ByteCut:
        s = cutText(e);
        break;
    case ControllerEventKind::Unpowered:
        s = num(static_cast<int>(e.count)) + (e.count == 1 ? " clock edge" : " clock edges") +
            " with the supply off";
        break;
    }
    if (e.warning != ControllerWarning::None) s += " — warning: " + warningText(e);
    return s;
}

}  // namespace vitrolux
