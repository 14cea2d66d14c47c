/*
 * Builds the traffic cases: runFirmware plays one firmware variant into a FirmwareCapture, sending
 * kInit as commands and then one whole-frame upload of the border-and-diagonal picture, and
 * capture() sets the sampling, line names and start point for each condition before taking the VCD
 * text. kFirmware, Fw and kFirmwareNames share one index, as do Cond and kCondNames, so their
 * orders must stay in step.
 */
#include "traffic_cases.h"

#include "firmware_capture.h"

namespace vitrolux::testing {

namespace {

// Where the firmware's RES goes.
enum class Reset { Pulse, None, TooShort, HeldLow };

struct Firmware {
    Reset reset = Reset::Pulse;
    bool deadClock = false;  // SCE toggles per byte, SCLK never moves
    bool noEnable = false;   // SCLK runs, SCE stays high
};

// In Fw order, because capture() indexes this array with its Fw: entry 3 (HeldLow) is
// kResOnWrongPin, entry 4 sets deadClock and entry 5 sets noEnable.
const Firmware kFirmware[] = {
    {},
    {Reset::None},
    {Reset::TooShort},
    {Reset::HeldLow},
    {Reset::Pulse, true},
    {Reset::Pulse, false, true},
};

// Runs the firmware; returns the time at which its picture starts.
std::uint64_t runFirmware(const Firmware& f, FirmwareCapture& fw) {
    fw.set(kSce, 1);
    if (f.reset == Reset::None) fw.set(kRes, 1);  // high before the supply: no reset
    fw.set(kVdd, 1);
    if (f.reset == Reset::TooShort) {
        fw.wait(20);  // low at supply-on, released 20 ns later
        fw.set(kRes, 1);
    }
    fw.wait(1000000);
    if (f.reset == Reset::Pulse) fw.set(kRes, 1);  // HeldLow: never
    fw.wait(1000);
    // DeadClock holds SCE low for 8000 with no SCLK edge, so b never reaches the wire; NoEnable
    // clocks the bits most significant first, 500 per half period, with SCE left high; the clean
    // path leaves the byte to FirmwareCapture::send.
    const auto byte = [&](std::uint8_t b, int dc) {
        if (f.deadClock) {
            fw.set(kDc, dc);
            fw.set(kSce, 0);
            fw.wait(8000);
            fw.set(kSce, 1);
            fw.wait(1000);
        } else if (f.noEnable) {
            fw.set(kDc, dc);
            for (int i = 7; i >= 0; --i) {
                fw.set(kSdin, (b >> i) & 1);
                fw.wait(500);
                fw.set(kSclk, 1);
                fw.wait(500);
                fw.set(kSclk, 0);
            }
            fw.wait(1000);
        } else {
            fw.send(b, dc);
        }
    };
    for (std::uint8_t b : kInit) byte(b, 0);
    // Read before the Set X and Set Y commands, so the mid-stream start counts from the picture's
    // first command.
    const std::uint64_t pictureNs = fw.now();
    byte(0x80, 0);
    byte(0x40, 0);
    for (std::uint8_t b : ramFor(picturePixels())) byte(b, 1);
    fw.end();
    return pictureNs;
}

}  // namespace

std::vector<std::pair<int, int>> picturePixels() {
    std::vector<std::pair<int, int>> px;
    for (int x = 0; x < 84; ++x) px.push_back({x, 0}), px.push_back({x, 47});
    for (int y = 1; y < 47; ++y) px.push_back({0, y}), px.push_back({83, y});
    for (int i = 2; i < 46; ++i) px.push_back({i + 18, i});
    return px;
}

std::vector<std::uint8_t> ramFor(const std::vector<std::pair<int, int>>& px) {
    std::vector<std::uint8_t> ram(504, 0);
    // Pixel (x, y) sets bit y % 8 of byte (y / 8) * 84 + x: (0, 47) sets bit 7 of byte 420, and
    // (20, 2) sets bit 2 of byte 20.
    for (const auto& [x, y] : px) ram[static_cast<std::size_t>((y / 8) * 84 + x)] |= static_cast<std::uint8_t>(1u << (y % 8));
    return ram;
}

// 0x80 | 72 is 0xC8; the same six bytes that ModuleTest::powerOn sends.
const std::vector<std::uint8_t> kInit = {0x21, 0x80 | 72, 0x06, 0x13, 0x20, 0x0C};

const char* const kFirmwareNames[6] = {"Clean", "ResetDeleted", "ResetTooShort", "ResOnWrongPin", "DeadClock", "NoChipEnable"};

const char* const kCondNames[7] = {"Exact", "Rate24MHz", "Rate1MHz", "FourChannels", "NoVdd", "MidStream", "SceTied"};

std::vector<CapturedFirmware> everyFirmwareUnder(std::initializer_list<Cond> conditions) {
    std::vector<CapturedFirmware> out;
    for (int fw = kClean; fw <= kNoChipEnable; ++fw)
        for (const Cond c : conditions) out.push_back({static_cast<Fw>(fw), c});
    return out;
}

std::string caseName(const CapturedFirmware& c) { return std::string(kFirmwareNames[c.fw]) + "_" + kCondNames[c.cond]; }

Capture capture(Fw which, Cond c) {
    FirmwareStyle style;
    style.csPerByte = true;  // SCE rises after each byte, as most drivers do
    switch (c) {
    case k24MHz: style.samplePs = 41667; break;
    case k1MHz: style.sampleNs = 1000; break;
    case kFourChannels: style.names[kRes] = "", style.names[kVdd] = ""; break;
    case kNoVdd: style.names[kVdd] = ""; break;
    case kSceTied: style.names[kSce] = ""; break;
    default: break;
    }
    FirmwareCapture fw(style);
    const std::uint64_t pictureNs = runFirmware(kFirmware[which], fw);
    // Mid-stream: the analyser starts after two clock edges of the
    // picture's first command.
    if (c == kMidStream) fw.startAt(pictureNs + 2300);
    // Only SceTied hands the decoder a map, saying the unnamed SCE line is held low.
    return {fw.vcd(), c == kSceTied ? "SCE=low" : ""};
}

}  // namespace vitrolux::testing
