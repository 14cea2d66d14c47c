// What a device name given for a port (--lpt1, --lpt2) says, before anything
// is looked up; parseDeviceName (device_driver.h) reads it. Each kind's
// syntax belongs to its driver:
//   /dev/parportN                    a parallel port's ppdev node (any path)
//   virtual                          the virtual module
//   ftdi[:VID:PID[:SERIAL]][@RATE]   FTDI chip, asynchronous bit-bang
//   ftdi-spi[:VID:PID[:SERIAL]]      FTDI chip with MPSSE, SPI
//   gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD   six lines of a GPIO chip
//   spi:/dev/spidevB.C:CHIP:DC,RES,VDD[,SCE]   spidev, lines of a GPIO chip
// VDD may be "-" on gpio and spi: the module sits on the 3.3 V rail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrolux {

struct DeviceDriver;

struct DeviceName {
    const DeviceDriver* driver = nullptr;  // the kind
    std::string path;  // ppdev or spidev node
    std::string chip;  // GPIO chip: name, path, number or label
    std::vector<unsigned> offsets;  // GPIO line offsets, in the name's order; kNoLine for "-"
    std::uint16_t vid = 0;  // 0: the default ids, tried in turn
    std::uint16_t pid = 0;
    std::string serial;
    std::uint32_t rate = 0;  // bit-bang writes per second, 0: the default
};

}  // namespace vitrolux
