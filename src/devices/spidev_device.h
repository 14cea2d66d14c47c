// A Linux spidev bus as a bus device: the link's writes are decoded into
// supply, reset and bytes (BusQueue); at each flush the bytes go out in SPI
// mode 0 at up to 4 MHz, one transfer per run of one D/C level, with chip
// select as SCE, while D/C, RES and VDD are three lines of a GPIO chip set
// between the transfers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/bus_device.h"
#include "devices/gpio_api.h"
#include "devices/spi_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

// spidev's default buffer: a longer transfer is split.
constexpr std::size_t kSpidevMaxTransfer = 4096;

class SpidevDevice : public BusDevice {
public:
    // `offsets`: D/C, RES, VDD on `chip`.
    SpidevDevice(std::unique_ptr<SpiApi> spi, std::string path, std::unique_ptr<GpioApi> gpio,
                 std::string chip, std::vector<unsigned> offsets);
    ~SpidevDevice() override;

    bool open(std::string& reason) override;
    void close() override;

    std::uint32_t speedHz() const { return spi_->speedHz(); }

private:
    bool send(DeviceFailure& failure) override;
    bool setLines(int dc, int res, int vdd, DeviceFailure& failure);

    std::unique_ptr<SpiApi> spi_;
    std::string path_;
    std::unique_ptr<GpioApi> gpio_;
    std::string chip_;
    std::vector<unsigned> offsets_;
    int levels_[3] = {0, 0, 0};  // D/C, RES, VDD as last set
};

}  // namespace vitrolux
