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

struct ChannelChoice {
    // Index into the capture's variables, -1 where the capture has none.
    std::array<int, kCaptureLines> variable{};
    std::string error;  // a required line missing, an unknown --map name, ...
};

// Parses "SCLK=clk,SDIN=d0" into (line, name) pairs; false with `error`.
struct ChannelMapEntry {
    CaptureLine line;
    std::string name;
};
bool parseChannelMap(const std::string& text, std::vector<ChannelMapEntry>& out, std::string& error);

ChannelChoice chooseChannels(const std::vector<VcdVariable>& variables,
                             const std::vector<ChannelMapEntry>& map);

}  // namespace vitrolux
