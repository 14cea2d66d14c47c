// What the SPI device needs of the kernel's spidev driver, as our own narrow
// interface: the real one (devices/spidev) makes the ioctls, the tests'
// fake records what it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lcdlink/device_failure.h"

namespace vitrolux {

class SpiApi {
public:
    virtual ~SpiApi() = default;
    // Opens the node in mode 0, 8 bits a word, most significant bit first,
    // at `maxSpeedHz` or the nearest rate the controller has below it.
    virtual bool open(const std::string& path, std::uint32_t maxSpeedHz,
                      DeviceFailure& failure) = 0;
    // The clock rate the bus was set to.
    virtual std::uint32_t speedHz() const = 0;
    // One transfer with chip select held low for its whole length.
    virtual bool transfer(const std::uint8_t* data, std::size_t count,
                          DeviceFailure& failure) = 0;
    virtual void close() = 0;
};

}  // namespace vitrolux
