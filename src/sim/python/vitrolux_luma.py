"""A serial interface for luma.core's display drivers over the simulated
module: the `command(*cmd)` / `data(data)` / `cleanup()` object that
luma.core's `spi` interface is to luma.lcd's `pcd8544` device, so that the
device runs unchanged on the PC.

    import vitrolux_sim as vx
    from vitrolux_luma import LumaSerial
    from luma.lcd.device import pcd8544

    with vx.Sim() as sim:
        device = pcd8544(serial_interface=LumaSerial(sim))
        ...
        assert sim.findings() == []

As luma.core's spi interface on a Raspberry Pi: the module is supplied
from the board (on when the interface is made), the reset pin is set up
as an output, held low for `reset_hold_time` and released for
`reset_release_time` (seconds, default 0), D/C is a GPIO pin, and every
`command` or `data` call is one SPI write per `transfer_size` bytes with
chip select low round it, at `bus_speed_hz` (luma.core's default is
8 MHz, twice what the PCD8544 takes: pass 4_000_000). Each GPIO write
costs `gpio_ns` of the board's time, each SPI write `spi_call_ns` besides
its bytes.
"""

import vitrolux_sim as vx


class LumaSerial:
    def __init__(
        self,
        sim,
        bus_speed_hz=8_000_000,
        transfer_size=4096,
        reset_hold_time=0,
        reset_release_time=0,
        gpio_ns=2_000,
        spi_call_ns=20_000,
    ):
        self._sim = sim
        self._hz = vx._whole(bus_speed_hz, "bus_speed_hz", 1, 2**32 - 1)
        self._chunk = vx._whole(transfer_size, "transfer_size", 1, 2**31)
        self._gpio_ns = vx._whole(gpio_ns, "gpio_ns", 0, 10**12)
        self._spi_ns = vx._whole(spi_call_ns, "spi_call_ns", 0, 10**12)
        hold = self._seconds(reset_hold_time, "reset_hold_time")
        release = self._seconds(reset_release_time, "reset_release_time")
        t = sim.time
        # Supplied, every pin an input (RES and SCE read high: no reset yet).
        sim.drive(t, vx.VDD)
        sim.lines(t, vx.VDD)
        # spidev drives SCLK, SDIN and chip select (idle high); RES an
        # output, low.
        t += self._gpio_ns
        self._levels = vx.VDD | vx.SCE
        sim.lines(t, self._levels)
        sim.drive(t, vx.ALL_LINES)
        t += hold + self._gpio_ns
        self._levels |= vx.RES
        sim.lines(t, self._levels)
        self._t = t + release

    @staticmethod
    def _seconds(value, what):
        if isinstance(value, bool) or not isinstance(value, (int, float)) or not 0 <= value <= 3600:
            raise vx.VxSimError(f"{what} must be 0 to 3600 seconds, not {value!r}")
        return round(value * 1e9)

    def _write(self, dc, data):
        # D/C first, as a GPIO write; then the SPI writes.
        self._levels = (self._levels | vx.DC) if dc else (self._levels & ~vx.DC)
        t = max(self._t, self._sim.time)
        self._sim.lines(t, self._levels)
        t += self._gpio_ns
        for i in range(0, len(data), self._chunk):
            t = self._sim.bytes(t, dc, data[i : i + self._chunk], self._hz) + self._spi_ns
        self._t = t

    def command(self, *cmd):
        """Command bytes: D/C low, one SPI write."""
        self._write(0, list(cmd))

    def data(self, data):
        """Display data: D/C high, SPI writes of transfer_size bytes."""
        self._write(1, list(data))

    def cleanup(self):
        """The pins back to inputs, as luma.core's GPIO clean-up leaves them."""
        t = max(self._t, self._sim.time)
        self._sim.drive(t, vx.VDD)

    @property
    def time(self):
        """The board's time in nanoseconds."""
        return self._t
