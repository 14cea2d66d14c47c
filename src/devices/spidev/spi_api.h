// What the SPI device needs of the kernel's spidev driver, as our own narrow
// interface: the real one (devices/spidev) makes the ioctls, the tests'
// fake records what it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lcdlink/device_failure.h"

namespace vitrolux {

// spidev's default buffer (its bufsiz parameter): a longer message fails
// with EMSGSIZE.
constexpr std::size_t kSpidevMaxTransfer = 4096;

class SpiApi {
public:
    virtual ~SpiApi() = default;
    // Whether `path` can be an SPI bus: false with the reason when it is
    // missing or answers no spidev request (/dev/null). A node that is
    // there but cannot be opened (no permission, busy) counts as one: the
    // open says why.
    virtual bool probe(const std::string& path, std::string& whyNot) = 0;
    // Opens the node in mode 0, 8 bits a word, most significant bit first,
    // at `maxSpeedHz` or the nearest rate the controller has below it.
    // `noChipSelect`: the bus leaves its chip select alone (SPI_NO_CS), the
    // caller drives SCE itself.
    virtual bool open(const std::string& path, std::uint32_t maxSpeedHz, bool noChipSelect,
                      DeviceFailure& failure) = 0;
    // The clock rate the bus was set to.
    virtual std::uint32_t speedHz() const = 0;
    // One message with chip select (unless SPI_NO_CS) held low for its
    // whole length, released after it; at most kSpidevMaxTransfer bytes.
    virtual bool transfer(const std::uint8_t* data, std::size_t count,
                          DeviceFailure& failure) = 0;
    virtual void close() = 0;
};

// What usually stops the open of an spidev node of this kind and what to do
// (the driver's hint); empty when there is nothing usual to name.
std::string spiAccessHint(FailureKind kind);

}  // namespace vitrolux
