"""A board whose SPI bus and GPIO lines reach the simulated module: the
spidev and GPIO calls a display script makes, as line levels with times."""

import vitrolux_sim as vx

from nokia_display import DC_PIN, RST_PIN


class SimBoard:
    # The module hangs on the board's supply; RES starts low (a reset at
    # supply-on) unless the board pulls it up.
    def __init__(self, sim, spi_hz=4_000_000, call_ns=2_000, start=vx.VDD | vx.SCE):
        self.sim, self.spi_hz, self.call_ns = sim, spi_hz, call_ns
        self.t = sim.time
        self.levels = start
        sim.lines(self.t, self.levels)
        self.spi, self.gpio = _Spi(self), _Gpio(self)

    def sleep(self, seconds):
        self.t += round(seconds * 1e9)
        self.sim.lines(self.t, self.levels)


class _Gpio:
    LINES = {DC_PIN: vx.DC, RST_PIN: vx.RES}

    def __init__(self, board):
        self.board = board

    def output(self, pin, value):
        b = self.board
        line = self.LINES[pin]
        b.levels = b.levels | line if value else b.levels & ~line
        b.sim.lines(b.t, b.levels)
        b.t += b.call_ns


class _Spi:
    def __init__(self, board):
        self.board = board

    def xfer2(self, data):
        """Chip select low around the whole list, as spidev's xfer2 holds it."""
        b = self.board
        b.t = b.sim.bytes(b.t, b.levels & vx.DC, bytes(data), b.spi_hz) + b.call_ns
        b.levels = b.sim.levels
        return [0] * len(data)
