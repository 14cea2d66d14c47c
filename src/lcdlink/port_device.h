// One device that a port number can reach: a real parallel port, a USB
// adapter, GPIO lines, an SPI bus, the virtual module, a recording double in
// tests. The port layer talks to every kind through these few calls and
// nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lcdlink/device_failure.h"

namespace vitrolux {

class PortDevice {
public:
    virtual ~PortDevice() = default;

    // Claims the device for register access. On failure returns false and
    // says why in `reason` (the system's words where there are any).
    virtual bool open(std::string& reason) = 0;
    // Releases the device. Sends nothing that is still queued. A device whose
    // lines stay driven after release (USB adapters, GPIO) drives them low
    // first where it still answers; the parallel port writes no register.
    virtual void close() = 0;

    // Whole-byte writes of the data register (base) and control register
    // (base + 2), exactly as given.
    virtual void writeData(std::uint8_t value) = 0;
    virtual void writeControl(std::uint8_t value) = 0;

    // Data-register writes in order, exactly as that many writeData calls
    // would make them. A device may take them in one go where that is
    // cheaper; the register still receives every value, one after another.
    virtual void writeDataBlock(const std::uint8_t* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) writeData(values[i]);
    }

    // Sends what the device has queued, in order. A device may queue writes
    // (one USB transfer per write would take seconds per frame) but only
    // until the next flush, which the port layer calls before every wait and
    // at the end of every action. False when the device has failed, at this
    // flush or at a write since the last one: `failure` says how, and the
    // device takes no more writes.
    virtual bool flush(DeviceFailure&) { return true; }

    // Mode 1: an ECP port's ECR mode field (bits 7-5) to 000, the standard
    // mode in which the data lines are plain outputs. Other ports ignore it.
    virtual void setMode(std::uint8_t mode) = 0;
};

}  // namespace vitrolux
