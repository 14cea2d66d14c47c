// An FTDI chip with an MPSSE (FT2232C/D, FT232H, FT2232H, FT4232H) as a bus
// device: the link's writes are decoded into supply, reset and bytes
// (BusQueue), and each flush sends them as one buffer of MPSSE commands:
// pin settings for VDD, RES, D/C and SCE, and the bytes in SPI mode 0, most
// significant bit first, at the fastest SCLK at or below 4 MHz that the
// chip's own clock gives (3.75 MHz on an H chip, 3 MHz on an FT2232C/D).
// Pins in mpsse.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/bus_device.h"
#include "devices/device_extras.h"
#include "devices/ftdi/ftdi_api.h"
#include "devices/ftdi/ftdi_bitbang_device.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class FtdiSpiDevice : public BusDevice, public DeviceExtras {
public:
    // The adapters to try in turn. `named`: the user named this one (by id),
    // so a chip without MPSSE is refused rather than passed over.
    FtdiSpiDevice(std::unique_ptr<FtdiApi> api, std::vector<FtdiTarget> candidates,
                  bool named = true);
    FtdiSpiDevice(std::unique_ptr<FtdiApi> api, FtdiTarget target)
        : FtdiSpiDevice(std::move(api), std::vector<FtdiTarget>{std::move(target)}) {}
    ~FtdiSpiDevice() override;

    bool open(std::string& reason) override;
    void close() override;

    // The adapter opened (the first candidate before any open).
    const FtdiTarget& target() const { return candidates_[opened_]; }
    FtdiChip chip() const { return chip_; }
    std::uint32_t sclkHz() const { return sclkHz_; }

private:
    bool send(DeviceFailure& failure) override;
    void setPins(std::uint8_t pins);
    // Mode, buffers, latency, the bad-command sync and the clock set-up;
    // false with the reason.
    bool setUp(std::string& reason);
    // Reads until the chip's echo of 0xAA; each earlier echo is a command
    // it rejected.
    bool awaitSync(std::string& reason);

    std::unique_ptr<FtdiApi> api_;
    std::vector<FtdiTarget> candidates_;
    bool named_;
    std::size_t opened_ = 0;
    FtdiChip chip_ = FtdiChip::Unknown;
    std::uint32_t sclkHz_ = 0;
    std::vector<std::uint8_t> out_;  // MPSSE commands on their way
    std::uint8_t pins_ = 0;          // ADBUS levels as last commanded
};

}  // namespace vitrolux
