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

#include "devices/bus_device.h"
#include "devices/ftdi_api.h"
#include "devices/ftdi_bitbang_device.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class FtdiSpiDevice : public BusDevice {
public:
    FtdiSpiDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target);
    ~FtdiSpiDevice() override;

    bool open(std::string& reason) override;
    void close() override;

    const FtdiTarget& target() const { return target_; }

private:
    bool send(DeviceFailure& failure) override;
    void setPins(std::uint8_t pins);

    std::unique_ptr<FtdiApi> api_;
    FtdiTarget target_;
    std::vector<std::uint8_t> out_;  // MPSSE commands on their way
    std::uint8_t pins_ = 0;          // ADBUS levels as last commanded
};

}  // namespace vitrolux
