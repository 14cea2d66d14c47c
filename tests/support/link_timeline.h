// Test doubles that put port writes and waits on one timeline, and a decoder
// that reads the controller's serial bytes back out of the data-register
// writes. Shared by the core and the widget tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lcdlink/port_device.h"
#include "lcdlink/tick_source.h"
#include "model/picture.h"

namespace vitrolux::testing {

// One entry of the timeline: a register write, or a wait of `value` ticks (a
// run of clock reads with no write between them).
struct Event {
    enum class Kind : std::uint8_t { Data, Control, Mode, Wait };
    Kind kind;
    std::uint32_t value;
    bool operator==(const Event&) const = default;
};

inline Event D(std::uint32_t v) { return {Event::Kind::Data, v}; }
inline Event C(std::uint32_t v) { return {Event::Kind::Control, v}; }
// Wait_Ms(ms): ms + 1 ticks, so that it lasts ms even when it starts at the
// end of a tick.
inline Event W(std::uint32_t ms) { return {Event::Kind::Wait, ms + 1}; }

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    static const char* const names[] = {"D", "C", "M", "W"};
    return os << names[static_cast<int>(e.kind)] << std::hex << e.value << std::dec;
}

// Supply, 500 ms to settle, then a reset pulse of 200 ms each side, from the
// state that Lines_Off leaves: the first eight events of a power-on.
inline std::vector<Event> supplyAndResetFromLinesOff() {
    return {D(0x20), W(500), D(0x28), D(0x2C), W(200), D(0x28), W(200), D(0x2C)};
}

struct Timeline {
    std::vector<Event> events;

    std::vector<std::uint8_t> dataWrites() const {
        std::vector<std::uint8_t> out;
        for (const Event& e : events)
            if (e.kind == Event::Kind::Data) out.push_back(static_cast<std::uint8_t>(e.value));
        return out;
    }
    int waitCount() const {
        int n = 0;
        for (const Event& e : events) n += e.kind == Event::Kind::Wait;
        return n;
    }
};

// A port device that logs its writes on the timeline.
class TimelineDevice : public PortDevice {
public:
    explicit TimelineDevice(Timeline& t) : t_(t) {}
    bool open(std::string&) override { return true; }
    void close() override {}
    void writeData(std::uint8_t v) override { t_.events.push_back({Event::Kind::Data, v}); }
    void writeControl(std::uint8_t v) override { t_.events.push_back({Event::Kind::Control, v}); }
    void setMode(std::uint8_t m) override { t_.events.push_back({Event::Kind::Mode, m}); }

private:
    Timeline& t_;
};

// A clock that moves one millisecond per read. Reads with no write between
// them make one wait entry, as long as the reads span.
class TimelineTicks : public TickSource {
public:
    explicit TimelineTicks(Timeline& t) : t_(t) {}
    std::uint32_t tickMs() override {
        auto& ev = t_.events;
        if (ev.empty() || ev.back().kind != Event::Kind::Wait) {
            ev.push_back({Event::Kind::Wait, 0});
            waitStart_ = now_;
        }
        ev.back().value = now_ - waitStart_;
        return now_++;
    }

private:
    Timeline& t_;
    std::uint32_t now_ = 1000;
    std::uint32_t waitStart_ = 0;
};

// A byte as the controller receives it.
struct SerialByte {
    bool data;  // D/C high: display data; low: a command
    std::uint8_t value;
    bool operator==(const SerialByte&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SerialByte& b) {
    return os << (b.data ? "data " : "cmd ") << std::hex << int{b.value} << std::dec;
}

// The bytes that a PCD8544 would take from these data-register values: SDIN
// sampled on each rising SCLK edge while SCE is low, D/C read with the
// eighth bit; SCE going high drops a partial byte. Also counts any write
// that lets the supply (bit 5) or the reset line (bit 2) fall.
struct SerialDecode {
    std::vector<SerialByte> bytes;
    int supplyOrResetDrops = 0;
};

inline SerialDecode decodeSerial(const std::vector<std::uint8_t>& writes,
                                 std::uint8_t before = 0) {
    SerialDecode out;
    std::uint8_t prev = before;
    int bits = 0;
    std::uint8_t shift = 0;
    for (std::uint8_t v : writes) {
        if ((prev & 0x20) && !(v & 0x20)) ++out.supplyOrResetDrops;
        if ((prev & 0x04) && !(v & 0x04)) ++out.supplyOrResetDrops;
        if (v & 0x08) {
            bits = 0;
            shift = 0;
        } else if (!(prev & 0x01) && (v & 0x01)) {
            shift = static_cast<std::uint8_t>(shift << 1 | ((v >> 1) & 1));
            if (++bits == 8) {
                out.bytes.push_back({(v & 0x10) != 0, shift});
                bits = 0;
                shift = 0;
            }
        }
        prev = v;
    }
    return out;
}

// The link traffic of a power-on that started from Lines_Off: everything
// after its five supply and reset writes, which leave 0x2C on the lines.
inline SerialDecode decodeAfterSupplyAndReset(const Timeline& timeline) {
    const std::vector<std::uint8_t> writes = timeline.dataWrites();
    return decodeSerial(std::vector<std::uint8_t>(writes.begin() + 5, writes.end()), 0x2C);
}

inline SerialByte cmdByte(std::uint8_t v) { return {false, v}; }

// What one whole-frame upload of `ram` looks like on the wire.
inline std::vector<SerialByte> frameBytes(const LcdRam& ram) {
    std::vector<SerialByte> out;
    for (int bank = 0; bank < kBanks; ++bank) {
        out.push_back(cmdByte(0x80));
        out.push_back(cmdByte(static_cast<std::uint8_t>(0x40 | bank)));
        for (int x = 0; x < kColumns; ++x) out.push_back({true, ram[bank * kColumns + x]});
    }
    return out;
}

}  // namespace vitrolux::testing
