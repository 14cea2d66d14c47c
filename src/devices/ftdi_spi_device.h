// An FTDI chip with an MPSSE (FT232H, FT2232H, FT4232H) as a bus device:
// the link's writes are decoded into supply, reset and bytes (BusQueue),
// and each flush sends them as one buffer of MPSSE commands: pin settings
// for VDD, RES, D/C and SCE, and the bytes in SPI mode 0, most significant
// bit first, at 3.75 MHz. Pins in mpsse.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/bus_queue.h"
#include "devices/ftdi_api.h"
#include "devices/ftdi_bitbang_device.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class FtdiSpiDevice : public PortDevice {
public:
    FtdiSpiDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target);
    ~FtdiSpiDevice() override;

    bool open(std::string& reason) override;
    void close() override;
    void writeData(std::uint8_t value) override {
        if (open_ && !failed_) bus_.write(value);
    }
    void writeDataBlock(const std::uint8_t* values, std::size_t count) override {
        if (!open_ || failed_) return;
        for (std::size_t i = 0; i < count; ++i) bus_.write(values[i]);
    }
    void writeControl(std::uint8_t) override {}
    void setMode(std::uint8_t) override {}
    bool flush(DeviceFailure& failure) override;

    const FtdiTarget& target() const { return target_; }

private:
    void setPins(std::uint8_t pins);

    std::unique_ptr<FtdiApi> api_;
    FtdiTarget target_;
    BusQueue bus_;
    std::vector<std::uint8_t> out_;  // MPSSE commands on their way
    std::uint8_t pins_ = 0;          // ADBUS levels as last commanded
    bool open_ = false;
    bool failed_ = false;
    DeviceFailure failure_;
};

}  // namespace vitrolux
