// The hardware libraries this build has, as factories of our own narrow
// interfaces. The core links none of them: the program installs the real
// ones (devices/hardware), tests install fakes. An empty factory means the
// kind of device was not built.
#pragma once

#include <functional>
#include <memory>

#include "devices/ftdi/ftdi_api.h"
#include "devices/gpio/gpio_api.h"
#include "devices/parport/parport_api.h"
#include "devices/spidev/spi_api.h"

namespace vitrolux {

struct HardwareBackends {
    std::function<std::unique_ptr<ParportApi>()> parport;
    std::function<std::unique_ptr<FtdiApi>()> ftdi;
    std::function<std::unique_ptr<GpioApi>()> gpio;
    std::function<std::unique_ptr<SpiApi>()> spi;
};

// What makeDevice and the listing use; empty until the program installs.
void installHardware(HardwareBackends backends);
const HardwareBackends& installedHardware();

}  // namespace vitrolux
