// Six lines of a Linux GPIO chip as a line device: the offsets come in the
// pin map's order (SCLK, SDIN, RES, SCE, D/C, VDD), are requested together
// as outputs, and every data-register write is one bulk set of them all.
// VDD may be kNoLine: the module then sits on the board's 3.3 V rail, so
// power-on starts at the reset and power-off becomes the controller's
// power-down command, clocked out before the lines go low.
// Nothing is queued: a flush only reports a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_extras.h"
#include "devices/failure_latch.h"
#include "devices/gpio/gpio_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class GpioLinesDevice : public PortDevice, public DeviceExtras {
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
    bool put(std::uint8_t value);
    // The power-down command, clocked out from the levels in `from`.
    bool powerDown(std::uint8_t from);

    std::unique_ptr<GpioApi> api_;
    std::string chip_;
    std::vector<unsigned> offsets_;  // as named, kNoLine where VDD is on the rail
    std::vector<unsigned> requested_;
    std::size_t count_ = 0;         // lines requested
    int levels_[64][6] = {};         // each register value's levels, in request order
    bool railVdd_ = false;
    std::uint8_t last_ = 0;
    bool open_ = false;
    FailureLatch latch_;
};

}  // namespace vitrolux
