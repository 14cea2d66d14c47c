// A workbench whose LPT1 is a recording device, opened as checking its box
// does it, with the writes of the open forgotten.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "recording_device.h"
#include "lcdlink/workbench.h"

namespace vitrolux {

// So that failures name the register and value.
inline void PrintTo(const RecordingDevice::Write& w, std::ostream* os) {
    const char* names[] = {"data", "control", "mode"};
    *os << names[static_cast<int>(w.reg)] << " 0x" << std::hex << int(w.value) << std::dec;
}

}  // namespace vitrolux

namespace vitrolux::testing {

using Reg = RecordingDevice::Register;
using PortWrite = RecordingDevice::Write;

inline PortWrite DataW(std::uint8_t v) { return {Reg::Data, v}; }
inline PortWrite ControlW(std::uint8_t v) { return {Reg::Control, v}; }
inline PortWrite ModeW(std::uint8_t v) { return {Reg::Mode, v}; }

inline RecordingDevice& installRecorder(Workbench& bench, int number) {
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice& ref = *device;
    bench.VicLPT.setDevice(number, std::move(device));
    return ref;
}

class OpenLink : public ::testing::Test {
protected:
    OpenLink() : port(installRecorder(bench, 1)) {
        EXPECT_TRUE(Open_Port(bench, 1));
        port.writes.clear();
    }
    Workbench bench;
    RecordingDevice& port;
};

}  // namespace vitrolux::testing
