// What the two bus devices share: the link's writes go into a BusQueue
// while the device is open and has not failed, and a flush hands the queued
// steps to the device's own send.
#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/bus_queue.h"
#include "devices/failure_latch.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class BusDevice : public PortDevice {
public:
    void writeData(std::uint8_t value) override {
        if (open_ && !latch_.tripped()) bus_.write(value);
    }
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override {
        if (open_ && !latch_.tripped()) bus_.write(values, count);
    }
    void writeControl(std::uint8_t) override {}  // no module line on a control register
    void setMode(std::uint8_t) override {}
    bool flush(DeviceFailure& failure) override {
        if (!latch_.tripped() && !bus_.empty()) latch_.check(send(latch_.slot()));
        bus_.clear();
        return latch_.report(failure);
    }

protected:
    // Sends bus_'s steps in order; false with `failure` filled.
    virtual bool send(DeviceFailure& failure) = 0;

    BusQueue bus_;
    FailureLatch latch_;
    bool open_ = false;
};

}  // namespace vitrolux
