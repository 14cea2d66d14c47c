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

#include "devices/bus_queue.h"
#include "devices/gpio_api.h"
#include "devices/spi_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

// spidev's default buffer: a longer transfer is split.
constexpr std::size_t kSpidevMaxTransfer = 4096;

class SpidevDevice : public PortDevice {
public:
    // `offsets`: D/C, RES, VDD on `chip`.
    SpidevDevice(std::unique_ptr<SpiApi> spi, std::string path, std::unique_ptr<GpioApi> gpio,
                 std::string chip, std::vector<unsigned> offsets);
    ~SpidevDevice() override;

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

    std::uint32_t speedHz() const { return spi_->speedHz(); }

private:
    bool setLines(int dc, int res, int vdd);

    std::unique_ptr<SpiApi> spi_;
    std::string path_;
    std::unique_ptr<GpioApi> gpio_;
    std::string chip_;
    std::vector<unsigned> offsets_;
    BusQueue bus_;
    int levels_[3] = {0, 0, 0};  // D/C, RES, VDD as last set
    bool open_ = false;
    bool failed_ = false;
    DeviceFailure failure_;
};

}  // namespace vitrolux
