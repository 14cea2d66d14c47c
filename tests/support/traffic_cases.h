// Traffic built from a picture set pixel by pixel, sent by firmwares clean
// and faulty and captured under the conditions people have (exact time
// stamps, 24 MHz, 1 MHz, four channels, no VDD, an analyser started
// mid-stream, SCE tied to ground): the same cases for replay, the window
// and the decoder.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vitrolux::testing {

// The picture: a frame around the glass and a diagonal, pixel by pixel.
std::vector<std::pair<int, int>> picturePixels();

// The display RAM for those pixels as the data sheet lays it out: bank
// y / 8, column x, bit y % 8 (bit 0 on top).
std::vector<std::uint8_t> ramFor(const std::vector<std::pair<int, int>>& px);

// The commands before the picture.
extern const std::vector<std::uint8_t> kInit;

enum Fw { kClean, kResetDeleted, kResetTooShort, kResOnWrongPin, kDeadClock, kNoChipEnable };
extern const char* const kFirmwareNames[6];

enum Cond { kExact, k24MHz, k1MHz, kFourChannels, kNoVdd, kMidStream, kSceTied };
extern const char* const kCondNames[7];

struct CapturedFirmware {
    Fw fw;
    Cond cond;
};
// Every firmware under each of `conditions`; "Clean_Exact" and the like.
std::vector<CapturedFirmware> everyFirmwareUnder(std::initializer_list<Cond> conditions);
std::string caseName(const CapturedFirmware& c);

struct Capture {
    std::string vcd;
    std::string map;  // for --map: the lines tied on the board
};

Capture capture(Fw which, Cond c);

}  // namespace vitrolux::testing
