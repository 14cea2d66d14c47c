"""A luma.lcd-style PCD8544 device tested on the PC: the device talks to
its serial interface through `command()` and `data()` only, so
`vitrolux_luma.LumaSerial` stands where luma.core's `spi` interface
stands on a Raspberry Pi (luma.lcd's own `pcd8544` device takes it as
`serial_interface=` the same way).

    python3 -m pytest examples/python
"""

import pytest
import vitrolux_sim as vx
from vitrolux_luma import LumaSerial


class Pcd8544:
    """The device as luma.lcd drives it: its initialisation, then whole
    frames from X 0, bank 0, bank after bank, bit 0 on top."""

    def __init__(self, serial_interface, contrast=0x40):
        self._serial = serial_interface
        self._serial.command(0x21, 0x14, 0x80 | contrast, 0x20, 0x0C)

    def display(self, dark):
        """`dark(x, y)` for every pixel."""
        buf = []
        for bank in range(6):
            for x in range(84):
                buf.append(sum(1 << bit for bit in range(8) if dark(x, bank * 8 + bit)))
        self._serial.command(0x20, 0x80, 0x40)
        self._serial.data(buf)


def stripes(x, y):
    return (x + y) // 6 % 2 == 0


@pytest.fixture
def sim():
    with vx.Sim() as s:
        yield s


def test_the_picture_arrives_within_the_data_sheet(sim):
    serial = LumaSerial(sim, bus_speed_hz=4_000_000)
    Pcd8544(serial).display(stripes)
    pixels = sim.pixels()
    wrong = [(x, y) for y in range(48) for x in range(84) if pixels[y][x] != stripes(x, y)]
    assert wrong == []
    assert sim.registers().vop == 0x40
    assert sim.findings() == []
    serial.cleanup()
    assert sim.driven == vx.VDD


def test_luma_default_bus_speed_is_too_fast_for_the_module(sim):
    # luma.core's spi interface clocks at 8 MHz unless told otherwise.
    Pcd8544(LumaSerial(sim)).display(stripes)
    assert any(f.startswith("finding: SCLK faster than 4 MHz") for f in sim.findings())
