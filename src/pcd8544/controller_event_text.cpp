/*
 * Turns a ControllerEvent into text in two steps. eventWords picks patterns and typed values
 * (Words pieces) for the event's kind, instruction, data-run shape and warning. fill then writes
 * each piece into English, putting each %n value in as a whole number, volts or a hex byte.
 * Keeping patterns apart from values lets a translation swap the patterns, and allWordPatterns
 * lets it be checked against every pattern used. describe is the whole path in one call;
 * warningText gives just the warning.
 */
#include "pcd8544/controller_event.h"

#include <cmath>
#include <initializer_list>

#include "pcd8544/lcd_glass.h"

namespace vitrolux {

namespace {

// The patterns, each once, so that a translation can be checked against the
// whole list.
namespace w {
constexpr const char* kSupplyOn = "Supply on (registers and RAM undefined until a reset)";
constexpr const char* kSupplyOff = "Supply off";
constexpr const char* kReset = "Reset";
constexpr const char* kNop = "NOP";
constexpr const char* kFunctionSet = "Function set: PD %1, V %2, H %3";
constexpr const char* kDisplayBlank = "Display blank";
constexpr const char* kDisplayAllOn = "Display all on";
constexpr const char* kDisplayNormal = "Display normal";
constexpr const char* kDisplayInverse = "Display inverse";
constexpr const char* kSetY = "Set Y %1";
constexpr const char* kSetX = "Set X %1";
constexpr const char* kTemperature = "Temperature coefficient %1";
constexpr const char* kBias = "Bias system %1 (1/%2)";
constexpr const char* kVopOff = "Vop 0 (VLCD generator off)";
constexpr const char* kVopClamped = "Vop %1 (VLCD %2, clamped from %3)";
constexpr const char* kVop = "Vop %1 (VLCD %2)";
constexpr const char* kDisplayControl = "Display control %1";
constexpr const char* kCommand = "Command %1";
constexpr const char* kOneByte = "1 data byte, bank %1, X %2";
constexpr const char* kBankRun = "%1 data bytes, bank %2, X %3–%4";
constexpr const char* kColumnRun = "%1 data bytes, X %2, banks %3–%4";
constexpr const char* kWrappedRun = "%1 data bytes, bank %2 X %3 to bank %4 X %5";
constexpr const char* kVertical = " (vertical addressing)";
constexpr const char* kPoweredDown = " (power-down: stored, not shown)";
constexpr const char* kFrame = "Frame: %1 data bytes, bank by bank (Set X 0, Set Y 0–5)";
constexpr const char* kCutBySce1 = "Byte cut short by SCE after 1 bit";
constexpr const char* kCutBySce = "Byte cut short by SCE after %1 bits";
constexpr const char* kCutByRes1 = "Byte cut short by RES after 1 bit";
constexpr const char* kCutByRes = "Byte cut short by RES after %1 bits";
constexpr const char* kCutBySupply1 = "Byte cut short by the supply after 1 bit";
constexpr const char* kCutBySupply = "Byte cut short by the supply after %1 bits";
constexpr const char* kUnpowered1 = "1 clock edge with the supply off";
constexpr const char* kUnpowered = "%1 clock edges with the supply off";
// Put as its own piece between an event's text and its warning pattern, so a translation can
// change the joining words apart from both.
constexpr const char* kWarning = " — warning: ";
constexpr const char* kBeforeReset = "before the first reset since power-on: result undefined";
constexpr const char* kBasicWithH1 = "a basic-set command sent with H = 1: ignored";
constexpr const char* kExtendedWithH0 = "an extended-set command sent with H = 0: ignored";
constexpr const char* kReserved = "no instruction has this code: ignored";
constexpr const char* kDb1 = "DB1 must be 0: ignored";
constexpr const char* kXRange = "X > 83 addresses no RAM";
constexpr const char* kYRange = "Y > 5 addresses no RAM";
constexpr const char* kOutsideRam = "no RAM at this address: lost";
constexpr const char* kLost = "lost";

// Each pattern above must also be listed here, or allWordPatterns leaves it out and a translation
// check against that list will not see it.
constexpr const char* kAll[] = {
    kSupplyOn,     kSupplyOff,     kReset,        kNop,          kFunctionSet,   kDisplayBlank,
    kDisplayAllOn, kDisplayNormal, kDisplayInverse, kSetY,       kSetX,          kTemperature,
    kBias,         kVopOff,        kVopClamped,   kVop,          kDisplayControl, kCommand,
    kOneByte,      kBankRun,       kColumnRun,    kWrappedRun,   kVertical,      kPoweredDown,
    kFrame,        kCutBySce1,     kCutBySce,     kCutByRes1,    kCutByRes,      kCutBySupply1,
    kCutBySupply,  kUnpowered1,    kUnpowered,    kWarning,      kBeforeReset,   kBasicWithH1,
    kExtendedWithH0, kReserved,    kDb1,          kXRange,       kYRange,        kOutsideRam,
    kLost,
};
}  // namespace w

// Every value is stored as a double with a kind tag; fill later picks the format from the kind.
WordValue number(double v) { return {WordValue::Kind::Number, v}; }
WordValue voltage(double v) { return {WordValue::Kind::Volts, v}; }
WordValue hexByte(std::uint8_t b) { return {WordValue::Kind::Hex, static_cast<double>(b)}; }
// A flag of the byte as 0 or 1.
WordValue flag(std::uint8_t b, std::uint8_t mask) { return number(hasFlag(b, mask) ? 1 : 0); }

// Values fill the slots in order, so the first value given becomes %1, the second %2, and so on.
Words words(const char* pattern, std::initializer_list<WordValue> values = {}) {
    Words out;
    out.pattern = pattern;
    for (const WordValue& v : values) out.values[out.valueCount++] = v;
    return out;
}

std::string num(long v) { return std::to_string(v); }

// Volts with two decimals and a point, whatever the C locale says.
std::string volts(double v) {
    // Rounds to hundredths first, so that 6.5 becomes 650, which gives 6 and 50, that is "6.50 V";
    // 6.06 gives 606, and because frac 6 is below 10 a zero is added: "6.06 V".
    const long centi = std::lround(v * 100.0);
    const long frac = centi % 100;
    return std::to_string(centi / 100) + (frac < 10 ? ".0" : ".") + std::to_string(frac) + " V";
}

std::string hex(std::uint8_t b) {
    const char* digits = "0123456789ABCDEF";
    // High nibble, then low nibble, always two upper-case digits: 0x2C gives "0x2C" and 5 gives
    // "0x05".
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

Words commandWords(const ControllerEvent& e) {
    const std::uint8_t b = e.byte;
    switch (e.instruction) {
    case Instruction::Nop:
        return words(w::kNop);
    case Instruction::FunctionSet:
        return words(w::kFunctionSet, {flag(b, cmd::PowerDown), flag(b, cmd::Vertical), flag(b, cmd::Extended)});
    case Instruction::DisplayControl: {
        static const char* const kModes[] = {w::kDisplayBlank, w::kDisplayAllOn, w::kDisplayNormal,
                                             w::kDisplayInverse};
        // The index is D times 2 plus E: D 0 E 0 is blank, D 0 E 1 all on, D 1 E 0 normal, D 1 E 1
        // inverse.
        return words(kModes[(hasFlag(b, cmd::DisplayD) ? 2 : 0) | (hasFlag(b, cmd::DisplayE) ? 1 : 0)]);
    }
    case Instruction::SetY:
        return words(w::kSetY, {number(operand(Instruction::SetY, b))});
    case Instruction::SetX:
        return words(w::kSetX, {number(operand(Instruction::SetX, b))});
    case Instruction::TemperatureControl:
        return words(w::kTemperature, {number(operand(Instruction::TemperatureControl, b))});
    case Instruction::BiasSystem: {
        const std::uint8_t bs = operand(Instruction::BiasSystem, b);
        // Gives both the raw BS field and the divisor biasDivisor derives from it, for the "1/%2"
        // part.
        return words(w::kBias, {number(bs), number(biasDivisor(bs))});
    }
    case Instruction::SetVop: {
        const std::uint8_t vop = operand(Instruction::SetVop, b);
        // Vop 0 has a text of its own and shows no voltage.
        if (vop == 0) return words(w::kVopOff);
        if (vlcdClamped(vop))
            return words(w::kVopClamped,
                         {number(vop), voltage(generatedVlcd(vop)), voltage(vlcd(vop))});
        return words(w::kVop, {number(vop), voltage(vlcd(vop))});
    }
    case Instruction::Reserved:
        // A display-control byte with DB1 set decodes as Reserved; the DisplayDb1 warning picks
        // the display-control wording instead of the plain command text.
        if (e.warning == ControllerWarning::DisplayDb1) return words(w::kDisplayControl, {hexByte(b)});
        return words(w::kCommand, {hexByte(b)});
    }
    // Reached only for an instruction value that no case above handles.
    return words(w::kCommand, {hexByte(b)});
}

void addDataWords(const ControllerEvent& e, std::vector<Words>& out) {
    // Picks the shortest wording that fits. For example, 10 horizontal bytes from bank 1 X 80 end
    // at bank 2 X 5; since lastY differs from y, the wrapped form is used: "10 data bytes, bank 1
    // X 80 to bank 2 X 5".
    if (e.count == 1) {
        out.push_back(words(w::kOneByte, {number(e.y), number(e.x)}));
    } else if (!e.vertical && e.y == e.lastY && e.lastX >= e.x) {
        out.push_back(
            words(w::kBankRun, {number(e.count), number(e.y), number(e.x), number(e.lastX)}));
    } else if (e.vertical && e.x == e.lastX && e.lastY >= e.y) {
        out.push_back(
            words(w::kColumnRun, {number(e.count), number(e.x), number(e.y), number(e.lastY)}));
    } else {
        out.push_back(words(w::kWrappedRun, {number(e.count), number(e.y), number(e.x),
                                             number(e.lastY), number(e.lastX)}));
    }
    // The suffixes are separate pieces, so english just adds them after the run text.
    if (e.vertical) out.push_back(words(w::kVertical));
    if (e.poweredDown) out.push_back(words(w::kPoweredDown));
}

Words cutWords(const ControllerEvent& e) {
    const bool one = e.count == 1;
    // The default branch covers the supply and any other cause. A count of 1 picks the singular
    // pattern, which takes no value.
    switch (e.cause) {
    case ByteCutCause::ChipEnable:
        return one ? words(w::kCutBySce1) : words(w::kCutBySce, {number(e.count)});
    case ByteCutCause::Reset:
        return one ? words(w::kCutByRes1) : words(w::kCutByRes, {number(e.count)});
    default:
        return one ? words(w::kCutBySupply1) : words(w::kCutBySupply, {number(e.count)});
    }
}

const char* warningPattern(const ControllerEvent& e) {
    switch (e.warning) {
    case ControllerWarning::None: return nullptr;
    case ControllerWarning::BeforeReset: return w::kBeforeReset;
    case ControllerWarning::OtherInstructionSet:
        // extendedSet gives H at the time of the byte: H 1 means a basic-set command came while
        // the extended set was selected, and H 0 the reverse.
        return e.extendedSet ? w::kBasicWithH1 : w::kExtendedWithH0;
    case ControllerWarning::Reserved: return w::kReserved;
    case ControllerWarning::DisplayDb1: return w::kDb1;
    case ControllerWarning::XOutOfRange: return w::kXRange;
    case ControllerWarning::YOutOfRange: return w::kYRange;
    case ControllerWarning::OutsideRam: return w::kOutsideRam;
    case ControllerWarning::Lost: return w::kLost;
    }
    return nullptr;
}

std::string fill(const Words& piece) {
    std::string out;
    for (const char* p = piece.pattern; *p != '\0'; ++p) {
        // Only %1 to %9 count as slots, so "%10" reads as %1 followed by "0".
        const int n = p[0] == '%' && p[1] >= '1' && p[1] <= '9' ? p[1] - '0' : 0;
        // A % with no digit after it, or a slot with no value supplied, is copied as it stands.
        if (n == 0 || n > piece.valueCount) {
            out += *p;
            continue;
        }
        const WordValue& v = piece.values[static_cast<std::size_t>(n - 1)];
        switch (v.kind) {
        case WordValue::Kind::Number: out += num(std::lround(v.value)); break;
        case WordValue::Kind::Volts: out += volts(v.value); break;
        case WordValue::Kind::Hex: out += hex(static_cast<std::uint8_t>(v.value)); break;
        }
        // Skips the digit; the loop's own ++p then moves past the slot.
        ++p;
    }
    return out;
}

}  // namespace

// Gives the whole kAll list, so a translation can be checked pattern by pattern.
std::span<const char* const> allWordPatterns() { return w::kAll; }

std::vector<Words> eventWords(const ControllerEvent& e) {
    std::vector<Words> out;
    switch (e.kind) {
    case ControllerEventKind::SupplyOn: out.push_back(words(w::kSupplyOn)); break;
    case ControllerEventKind::SupplyOff: out.push_back(words(w::kSupplyOff)); break;
    case ControllerEventKind::Reset: out.push_back(words(w::kReset)); break;
    case ControllerEventKind::Command: out.push_back(commandWords(e)); break;
    case ControllerEventKind::Data: addDataWords(e, out); break;
    case ControllerEventKind::Frame: out.push_back(words(w::kFrame, {number(e.count)})); break;
    case ControllerEventKind::ByteCut: out.push_back(cutWords(e)); break;
    case ControllerEventKind::Unpowered:
        out.push_back(e.count == 1 ? words(w::kUnpowered1) : words(w::kUnpowered, {number(e.count)}));
        break;
    }
    // A warning adds two pieces, the joining words and then the reason, after the event's own
    // pieces.
    if (const char* warning = warningPattern(e)) {
        out.push_back(words(w::kWarning));
        out.push_back(words(warning));
    }
    return out;
}

std::string english(std::span<const Words> pieces) {
    std::string out;
    for (const Words& piece : pieces) out += fill(piece);
    return out;
}

std::string warningText(const ControllerEvent& e) {
    const char* pattern = warningPattern(e);
    // Warning patterns have no slots, so the raw pattern is already the finished text; no warning
    // gives an empty string.
    return pattern != nullptr ? pattern : std::string();
}

std::string describe(const ControllerEvent& e) {
    const std::vector<Words> pieces = eventWords(e);
    return english(pieces);
}

}  // namespace vitrolux
