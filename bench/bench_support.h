// Shared pieces of the benchmarks.
#pragma once

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "leaping_ticks.h"
#include "lcdlink/port_device.h"
#include "lcdlink/tick_source.h"

namespace vitrolux::benchsupport {

// Widgets need an application object; the first benchmark that asks makes
// one on the offscreen platform, and it lives for the whole run.
inline void ensureApplication() {
    if (QApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "vitrolux_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Takes every register write and keeps only their count and the last data
// value, so that what is measured is our own code.
class CountingDevice : public PortDevice {
public:
    bool open(std::string&) override { return true; }
    void close() override {}
    void writeData(std::uint8_t value) override {
        ++writes;
        last = value;
    }
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override {
        writes += static_cast<long>(count);
        if (count != 0) last = values[count - 1];
    }
    void writeControl(std::uint8_t) override { ++writes; }
    void setMode(std::uint8_t) override {}

    long writes = 0;
    std::uint8_t last = 0;
};

using vitrolux::LeapingTicks;

}  // namespace vitrolux::benchsupport
