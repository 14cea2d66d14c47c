// What a PCD8544 made of the traffic on its lines, one event at a time, and
// the words for it. The virtual module's log, the replay and the
// command-line tools all describe the controller's input with describe().
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pcd8544/description/instruction.h"
#include "pcd8544/line_decoder.h"

namespace vitrolux {

enum class ControllerEventKind : std::uint8_t {
    SupplyOn,
    SupplyOff,
    Reset,      // RES went low while supplied
    Command,    // one command byte
    Data,       // one data byte, or a run of them (count)
    Frame,      // a whole RAM image sent bank by bank (see ControllerLog)
    ByteCut,    // a byte cut short: count bits lost
    Unpowered,  // clock edges while VDD is low: count edges lost
};

// Where the data sheet says that the result is undefined or lost.
enum class ControllerWarning : std::uint8_t {
    None,
    BeforeReset,          // registers undefined since the supply rose
    OtherInstructionSet,  // a command of the set that H does not select
    Reserved,             // no instruction in either set
    DisplayDb1,           // display control with DB1 = 1
    XOutOfRange,          // Set X above 83
    YOutOfRange,          // Set Y above 5
    OutsideRam,           // data at an address with no RAM cell
    Lost,                 // ByteCut and Unpowered: the bits never arrive
};

struct ControllerEvent {
    ControllerEventKind kind = ControllerEventKind::Command;
    ControllerWarning warning = ControllerWarning::None;
    Instruction instruction = Instruction::Nop;  // Command: as H decodes it
    std::uint8_t byte = 0;       // Command: the byte; Data: the first byte
    bool extendedSet = false;    // H when the byte came
    bool poweredDown = false;    // PD when the byte came
    bool vertical = false;       // V when the byte came (data runs)
    std::uint8_t x = 0, y = 0;   // Data: address of the first byte
    std::uint8_t lastX = 0, lastY = 0;  // Data: address of the last byte
    ByteCutCause cause = ByteCutCause::ChipEnable;  // ByteCut
    // Data and Frame: bytes; ByteCut: bits lost; Unpowered: clock edges.
    std::uint32_t count = 1;
    // The time stamp (in its source's unit) of the write that completed the
    // event: for a run its first byte, for clock edges with the supply off
    // the first edge. -1 when the source has no clock.
    std::int64_t time = -1;
    // How many times in a row the same event came (see ControllerLog's
    // folding) and the time stamp of the last one.
    std::uint32_t repeats = 1;
    std::int64_t lastTime = -1;
};

// Receives events as they are decoded.
class ControllerEventSink {
public:
    virtual ~ControllerEventSink() = default;
    virtual void controllerEvent(const ControllerEvent& event) = 0;
};

// One piece of an event's words: an English pattern with %1, %2, … and the
// values that fill them. The patterns are the one source of the words; the
// windows translate each pattern and format the values their own way.
struct WordValue {
    enum class Kind : std::uint8_t { Number, Volts, Hex };
    Kind kind = Kind::Number;
    double value = 0;
};
struct Words {
    const char* pattern = "";
    std::array<WordValue, 5> values{};
    std::uint8_t valueCount = 0;
};

// The event in pieces, to be read one after the other.
std::vector<Words> eventWords(const ControllerEvent& event);
// Every pattern eventWords() can give, each once.
std::span<const char* const> allWordPatterns();
// The pieces in English: numbers plain, volts with a point and " V",
// bytes as 0xNN.
std::string english(std::span<const Words> words);

// The event in words, with its warning if it has one: "Set X 0",
// "Vop 72 (VLCD 7.38 V)", "84 data bytes, bank 2, X 0–83".
std::string describe(const ControllerEvent& event);

// The warning alone ("" for none).
std::string warningText(const ControllerEvent& event);

}  // namespace vitrolux
