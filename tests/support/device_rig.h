// Each real device kind made through the registry on fakes of its hardware
// library, with what the fake recorded read back as the controller would
// take it: line devices through the module's own line decoder, bus devices
// as bytes with their D/C level and the supply and reset lines.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devices/device_registry.h"
#include "devices/ftdi/mpsse.h"
#include "fake_ftdi.h"
#include "fake_parport.h"
#include "fake_gpio.h"
#include "fake_spi.h"
#include "lcdlink/pin_map.h"
#include "pcd8544/line_decoder.h"
#include "test_folder.h"

namespace vitrolux::testing {

// What the controller takes in, in order.
struct WireEvent {
    enum class Kind : std::uint8_t { SupplyOn, SupplyOff, Reset, Byte };
    Kind kind;
    bool dc = false;
    std::uint8_t value = 0;
    bool operator==(const WireEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const WireEvent& e) {
    static const char* const names[] = {"supply on", "supply off", "reset", "byte"};
    os << names[static_cast<int>(e.kind)];
    if (e.kind == WireEvent::Kind::Byte)
        os << (e.dc ? " data " : " cmd ") << std::hex << int{e.value} << std::dec;
    return os;
}

// The line decoder's sink that keeps its events.
struct WireEvents {
    std::vector<WireEvent> events;
    int cuts = 0;
    void supplyChanged(bool on) {
        events.push_back({on ? WireEvent::Kind::SupplyOn : WireEvent::Kind::SupplyOff});
    }
    void resetEntered() { events.push_back({WireEvent::Kind::Reset}); }
    void byteReceived(std::uint8_t byte, bool dc) {
        events.push_back({WireEvent::Kind::Byte, dc, byte});
    }
    void byteCut(int, ByteCutCause) { ++cuts; }
};

// Line writes as the module takes them.
inline WireEvents decodeLines(const std::vector<std::uint8_t>& writes) {
    WireEvents sink;
    LineDecoder<WireEvents> decoder(sink);
    for (std::uint8_t w : writes) decoder.write(w);
    return sink;
}

// A bus device's supply and reset lines as the module takes them; SCE
// stays high so that no clock edge counts.
class BusWire {
public:
    void lines(bool vdd, bool res) {
        decoder_.write(static_cast<std::uint8_t>(pin::SCE | (vdd ? pin::VDD : 0) |
                                                  (res ? pin::RES : 0)));
    }
    void byte(std::uint8_t value, bool dc) { sink_.byteReceived(value, dc); }
    const std::vector<WireEvent>& events() const { return sink_.events; }

private:
    WireEvents sink_;
    LineDecoder<WireEvents> decoder_{sink_};
};

// The VDD and RES levels that a device's output left, as pin masks.
using LevelsAt = std::function<std::uint8_t(std::size_t units)>;

struct Rig {
    std::string name;
    bool bus = false;
    std::unique_ptr<PortDevice> device;
    std::function<std::vector<WireEvent>()> events;
    std::function<std::size_t()> units;  // output sent so far, in the device's own units
    LevelsAt levelsAt;
    // The output after `units` fails as `kind` says.
    std::function<void(FailureKind kind, std::size_t units)> failAfter;
    // Whether the hardware was let go, and its lines left low.
    std::function<bool()> released;
    std::function<bool()> linesLow;
    // Whether the library was used after it was let go (a write after
    // close, a set of released lines); null where the fake cannot tell.
    std::function<bool()> usedAfterRelease;
    std::shared_ptr<void> keep;  // what must outlive the device (a node)
};

// Reads an MPSSE command stream; every byte sent while SCE is high counts
// in `bytesWithChipDisabled`.
struct MpsseRead {
    std::vector<WireEvent> events;
    std::uint8_t pins = 0;
    int bytesWithChipDisabled = 0;
    bool unknownCommand = false;
};

inline MpsseRead readMpsse(const std::vector<std::uint8_t>& s, std::size_t upTo) {
    MpsseRead r;
    BusWire wire;
    for (std::size_t i = 0; i < upTo && i < s.size();) {
        const std::uint8_t c = s[i];
        if (c == mpsse::SetLowPins && i + 2 < s.size()) {
            r.pins = s[i + 1];
            wire.lines((r.pins & mpsse::VDD) != 0, (r.pins & mpsse::RES) != 0);
            i += 3;
        } else if (c == mpsse::BytesOutFallingMsb && i + 2 < s.size()) {
            const std::size_t n = s[i + 1] + 256u * s[i + 2] + 1;
            for (std::size_t k = 0; k < n && i + 3 + k < s.size(); ++k) {
                wire.byte(s[i + 3 + k], (r.pins & mpsse::DC) != 0);
                if ((r.pins & mpsse::SCE) != 0) ++r.bytesWithChipDisabled;
            }
            i += 3 + n;
        } else if (c == mpsse::SyncProbe) {
            i += 1;  // the bad-command sync: echoed, changes nothing
        } else if (c == mpsse::SetDivisor) {
            i += 3;
        } else if (c == mpsse::DivideBy5Off || c == mpsse::AdaptiveOff ||
                   c == mpsse::ThreePhaseOff || c == mpsse::LoopbackOff) {
            i += 1;
        } else {
            r.unknownCommand = true;
            break;
        }
    }
    r.events = wire.events();
    return r;
}

inline std::uint8_t vddRes(bool vdd, bool res) {
    return static_cast<std::uint8_t>((vdd ? pin::VDD : 0) | (res ? pin::RES : 0));
}

inline Rig ftdiBitbangRig() {
    auto s = std::make_shared<fakes::FakeFtdiState>();
    s->adapters.push_back({kFtdiVendor, 0x6001, "A1", "FT232R USB UART", ""});
    HardwareBackends hw;
    hw.set<FtdiApi>([s] { return std::make_unique<fakes::FakeFtdi>(s); });
    Rig rig;
    rig.name = "ftdi";
    std::string error;
    rig.device = DeviceRegistry(hw).make("ftdi", error);
    EXPECT_NE(rig.device, nullptr) << error;
    // The open's first byte sets every pin low; the link's writes follow.
    rig.events = [s] {
        return decodeLines(std::vector<std::uint8_t>(s->sent.begin() + 1, s->sent.end())).events;
    };
    rig.units = [s] { return s->sent.size(); };
    rig.levelsAt = [s](std::size_t n) {
        return static_cast<std::uint8_t>(n == 0 ? 0 : s->sent[n - 1] & (pin::VDD | pin::RES));
    };
    rig.failAfter = [s](FailureKind kind, std::size_t n) {
        s->writeFailure.after(n, {kind, "fake failure"});
    };
    rig.released = [s] { return !s->open && s->closes > 0; };
    rig.linesLow = [s] { return !s->sent.empty() && s->sent.back() == 0; };
    rig.usedAfterRelease = [s] { return s->writtenWhileClosed; };
    return rig;
}

inline Rig ftdiSpiRig() {
    auto s = std::make_shared<fakes::FakeFtdiState>();
    s->adapters.push_back({kFtdiVendor, 0x6014, "H1", "FT232H", ""});
    HardwareBackends hw;
    hw.set<FtdiApi>([s] { return std::make_unique<fakes::FakeFtdi>(s); });
    Rig rig;
    rig.name = "ftdi-spi";
    rig.bus = true;
    std::string error;
    rig.device = DeviceRegistry(hw).make("ftdi-spi", error);
    EXPECT_NE(rig.device, nullptr) << error;
    rig.events = [s] {
        const MpsseRead r = readMpsse(s->sent, s->sent.size());
        EXPECT_EQ(r.bytesWithChipDisabled, 0);
        EXPECT_FALSE(r.unknownCommand);
        return r.events;
    };
    rig.units = [s] { return s->sent.size(); };
    rig.levelsAt = [s](std::size_t n) {
        const std::uint8_t p = readMpsse(s->sent, n).pins;
        return vddRes((p & mpsse::VDD) != 0, (p & mpsse::RES) != 0);
    };
    rig.failAfter = [s](FailureKind kind, std::size_t n) {
        s->writeFailure.after(n, {kind, "fake failure"});
    };
    rig.released = [s] { return !s->open && s->closes > 0; };
    rig.usedAfterRelease = [s] { return s->writtenWhileClosed; };
    // A mode change restarts the engine: the stream is read from the last.
    rig.linesLow = [s] {
        const auto from = s->sent.begin() + static_cast<std::ptrdiff_t>(s->modeSetAt.back());
        const std::vector<std::uint8_t> tail(from, s->sent.end());
        const MpsseRead r = readMpsse(tail, tail.size());
        return !r.unknownCommand && r.pins == 0;
    };
    return rig;
}

inline std::shared_ptr<fakes::FakeGpioState> gpioChip0() {
    auto g = std::make_shared<fakes::FakeGpioState>();
    g->chips.push_back({"gpiochip0", "pinctrl-bcm2835", 54});
    return g;
}

inline Rig gpioRig() {
    auto g = gpioChip0();
    HardwareBackends hw;
    hw.set<GpioApi>([g] { return std::make_unique<fakes::FakeGpio>(g); });
    Rig rig;
    rig.name = "gpio";
    std::string error;
    rig.device = DeviceRegistry(hw).make("gpio:gpiochip0:11,10,24,8,23,25", error);
    EXPECT_NE(rig.device, nullptr) << error;
    auto value = [](const std::vector<int>& set) {
        std::uint8_t v = 0;
        for (std::size_t i = 0; i < set.size(); ++i) v |= static_cast<std::uint8_t>(set[i] << i);
        return v;
    };
    rig.events = [g, value] {
        std::vector<std::uint8_t> writes;
        for (const auto& set : g->sets) writes.push_back(value(set));
        return decodeLines(writes).events;
    };
    rig.units = [g] { return g->sets.size(); };
    rig.levelsAt = [g, value](std::size_t n) {
        return static_cast<std::uint8_t>(n == 0 ? 0 : value(g->sets[n - 1]) & (pin::VDD | pin::RES));
    };
    rig.failAfter = [g](FailureKind kind, std::size_t n) {
        g->setFailure.after(n, {kind, "fake failure"});
    };
    rig.released = [g] { return !g->requested && g->releases > 0; };
    rig.usedAfterRelease = [g] { return g->setWhileReleased; };
    rig.linesLow = [g, value] { return !g->sets.empty() && value(g->sets.back()) == 0; };
    return rig;
}

inline Rig spidevRig() {
    auto g = gpioChip0();
    auto s = std::make_shared<fakes::FakeSpiState>();
    s->gpio = g;
    HardwareBackends hw;
    hw.set<GpioApi>([g] { return std::make_unique<fakes::FakeGpio>(g); });
    hw.set<SpiApi>([s] { return std::make_unique<fakes::FakeSpi>(s); });
    Rig rig;
    rig.name = "spi";
    rig.bus = true;
    std::string error;
    // Any character device passes the registry's look; the fake opens nothing.
    rig.device = DeviceRegistry(hw).make("spi:/dev/null:gpiochip0:23,24,25", error);
    EXPECT_NE(rig.device, nullptr) << error;
    // Sets are D/C, RES, VDD; each transfer reads D/C from the last set before it.
    rig.events = [g, s] {
        BusWire wire;
        std::size_t set = 0;
        auto applySets = [&](std::size_t upTo) {
            for (; set < upTo; ++set) wire.lines(g->sets[set][2] != 0, g->sets[set][1] != 0);
        };
        for (const auto& t : s->transfers) {
            applySets(t.gpioSetsBefore);
            const bool dc = t.gpioSetsBefore > 0 && g->sets[t.gpioSetsBefore - 1][0] != 0;
            for (std::uint8_t b : t.bytes) wire.byte(b, dc);
        }
        applySets(g->sets.size());
        return wire.events();
    };
    // The supply and reset levels are GPIO sets: those are the units here.
    rig.units = [g] { return g->sets.size(); };
    rig.levelsAt = [g](std::size_t n) {
        return n == 0 ? std::uint8_t{0} : vddRes(g->sets[n - 1][2] != 0, g->sets[n - 1][1] != 0);
    };
    rig.failAfter = [s](FailureKind kind, std::size_t n) {
        s->transferFailure.after(n, {kind, "fake failure"});
    };
    rig.released = [g, s] { return !g->requested && !s->open && s->closes > 0; };
    rig.usedAfterRelease = [g] { return g->setWhileReleased; };
    rig.linesLow = [g] {
        return !g->sets.empty() && g->sets.back() == std::vector<int>{0, 0, 0};
    };
    return rig;
}

// A ppdev node of our own making (looked at, never opened: the fake claims
// it); no device where nodes cannot be made here.
inline Rig parportRig() {
    auto s = std::make_shared<fakes::FakeParportState>();
    HardwareBackends hw;
    hw.set<ParportApi>([s] { return std::make_unique<fakes::FakeParport>(s); });
    Rig rig;
    rig.name = "parport";
    const std::filesystem::path node = newTestFolder() / "parport";
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(99, 42)) != 0) return rig;
    rig.keep = std::shared_ptr<void>(nullptr, [node](void*) { std::filesystem::remove(node); });
    std::string error;
    rig.device = DeviceRegistry(hw).make(node.string(), error);
    EXPECT_NE(rig.device, nullptr) << error;
    rig.events = [s] { return decodeLines(s->data).events; };
    rig.units = [s] { return s->data.size(); };
    rig.levelsAt = [s](std::size_t n) {
        return static_cast<std::uint8_t>(n == 0 ? 0 : s->data[n - 1] & (pin::VDD | pin::RES));
    };
    rig.released = [s] { return !s->claimed && s->releases > 0; };
    rig.linesLow = [s] { return !s->data.empty() && s->data.back() == 0; };
    return rig;
}

inline Rig makeRig(const std::string& name) {
    if (name == "parport") return parportRig();
    if (name == "ftdi") return ftdiBitbangRig();
    if (name == "ftdi-spi") return ftdiSpiRig();
    if (name == "gpio") return gpioRig();
    return spidevRig();
}

}  // namespace vitrolux::testing
