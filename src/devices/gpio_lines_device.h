// Six lines of a Linux GPIO chip as a line device: the offsets come in the
// pin map's order (SCLK, SDIN, RES, SCE, D/C, VDD), are requested together
// as outputs, and every data-register write is one bulk set of all six.
// Nothing is queued: a flush only reports a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/failure_latch.h"
#include "devices/gpio_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class GpioLinesDevice : public PortDevice {
public:
    GpioLinesDevice(std::unique_ptr<GpioApi> api, std::string chip, std::vector<unsigned> offsets);
    ~GpioLinesDevice() override;

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override { writeDataBlock(&value, 1); }
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override;
    void writeControl(std::uint8_t) override {}
    void setMode(std::uint8_t) override {}
    bool flush(DeviceFailure& failure) override { return latch_.report(failure); }

private:
    std::unique_ptr<GpioApi> api_;
    std::string chip_;
    std::vector<unsigned> offsets_;
    bool open_ = false;
    FailureLatch latch_;
};

}  // namespace vitrolux
