// A Linux spidev bus as a bus device: the link's writes are decoded into
// supply, reset and bytes (BusQueue); at each flush the bytes go out in SPI
// mode 0 at up to 4 MHz, one transfer per run of one D/C level, while D/C,
// RES and VDD are lines of a GPIO chip set between the transfers.
//
// SCE: without a fourth line it is the bus's own chip select, which the
// controller holds high whenever no transfer runs, also while VDD is low.
// With one (spi:...:DC,RES,VDD,SCE) the bus runs with SPI_NO_CS and SCE is
// a GPIO line: low whenever VDD is low, low around each run of bytes, high
// between runs. VDD may be kNoLine (the 3.3 V rail): power-off then sends
// the power-down command before the lines go low.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/bus_device.h"
#include "devices/device_extras.h"
#include "devices/gpio/gpio_api.h"
#include "devices/spidev/spi_api.h"
#include "lcdlink/port_device.h"

namespace vitrolux {

class SpidevDevice : public BusDevice, public DeviceExtras {
public:
    // `offsets`: D/C, RES, VDD and optionally SCE on `chip`.
    SpidevDevice(std::unique_ptr<SpiApi> spi, std::string path, std::unique_ptr<GpioApi> gpio,
                 std::string chip, std::vector<unsigned> offsets);
    ~SpidevDevice() override;

    bool open(std::string& reason) override;
    void close() override;

    std::uint32_t speedHz() const { return spi_->speedHz(); }

private:
    enum Role : std::uint8_t { DC, RES, VDD, SCE, kRoles };
    bool send(DeviceFailure& failure) override;
    bool setLines(int dc, int res, int vdd, int sce, DeviceFailure& failure);
    bool sendBytes(const std::uint8_t* bytes, std::size_t count, DeviceFailure& failure);
    bool powerDown(DeviceFailure& failure);
    int sceIdle(int vdd) const { return vdd; }  // high while supplied

    std::unique_ptr<SpiApi> spi_;
    std::string path_;
    std::unique_ptr<GpioApi> gpio_;
    std::string chip_;
    std::vector<unsigned> offsets_;
    std::vector<unsigned> requested_;
    int slot_[kRoles] = {-1, -1, -1, -1};  // each role's place in the request, -1 none
    int levels_[kRoles] = {0, 0, 0, 0};    // as last set (VDD: as the link wants it)
    bool gpioGone_ = false;                 // the GPIO chip itself stopped answering
};

}  // namespace vitrolux
