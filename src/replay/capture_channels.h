// Which variable of a capture carries which module line. Names are compared
// without regard to case, first our own names, then the usual aliases;
// `--map LINE=name,...` names anything else (a plain name or one with its
// scopes, "top.lcd.clk").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lcdlink/pin_map.h"
#include "replay/vcd_reader.h"

namespace vitrolux {

enum class CaptureLine : int { SCLK, SDIN, SCE, DC, RES, VDD, Count };
constexpr int kCaptureLines = static_cast<int>(CaptureLine::Count);

// The pin map's mask of each line, in CaptureLine order.
constexpr std::uint8_t kMaskOfLine[kCaptureLines] = {pin::SCLK, pin::SDIN, pin::SCE,
                                                     pin::DC,   pin::RES,  pin::VDD};

// "SCLK", "SDIN", ... as in our trace.
const char* captureLineName(CaptureLine line);

// A line that the board ties to a level instead of a signal carrying it:
// SCE to ground, RES or VDD to the supply.
enum class Tie : std::uint8_t { None, Low, High };

struct ChannelChoice {
    // Index into the capture's variables, -1 where the capture has none.
    std::array<int, kCaptureLines> variable{};
    std::array<Tie, kCaptureLines> tie{};
    std::string error;  // a required line missing, an unknown --map name, ...
};

// Parses "SCLK=clk,SDIN=d0,SCE=low" into (line, name or tie) entries; false
// with `error`. "low", "gnd", "0" tie a line low; "high", "vcc", "1" tie it
// high; "-" says the capture has no signal for it (SCE then tied low).
// SCE can only be tied low, RES and VDD only high.
struct ChannelMapEntry {
    CaptureLine line;
    std::string name;
    Tie tie = Tie::None;
};
bool parseChannelMap(const std::string& text, std::vector<ChannelMapEntry>& out, std::string& error);

ChannelChoice chooseChannels(const std::vector<VcdVariable>& variables,
                             const std::vector<ChannelMapEntry>& map);

}  // namespace vitrolux
