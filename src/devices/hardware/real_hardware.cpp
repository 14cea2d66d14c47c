/*
 * Collects the hardware factories this build was compiled with: each library whose VITROLUX_WITH_
 * macro is defined gets its make function assigned, and a kind not compiled in is left without a
 * factory.
 */
#include "devices/hardware/real_hardware.h"

#ifdef VITROLUX_WITH_IEEE1284
#include "devices/parport/ieee1284_parport.h"
#endif
#ifdef VITROLUX_WITH_FTDI
#include "devices/ftdi/libftdi_api.h"
#endif
#ifdef VITROLUX_WITH_GPIOD
#include "devices/gpio/libgpiod_api.h"
#endif
#ifdef VITROLUX_WITH_SPIDEV
#include "devices/spidev/spidev_api.h"
#endif

namespace vitrolux {

HardwareBackends realHardware() {
    HardwareBackends hw;
#ifdef VITROLUX_WITH_IEEE1284
    hw.parport = makeIeee1284Parport;
#endif
#ifdef VITROLUX_WITH_FTDI
    hw.ftdi = makeLibftdiApi;
#endif
#ifdef VITROLUX_WITH_GPIOD
    hw.gpio = makeLibgpiodApi;
#endif
#ifdef VITROLUX_WITH_SPIDEV
    hw.spi = makeSpidevApi;
#endif
    return hw;
}

}  // namespace vitrolux
