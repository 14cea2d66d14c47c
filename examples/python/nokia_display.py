"""A small PCD8544 driver as a Raspberry Pi script would carry it: the
bytes through an spidev-like bus (xfer2), D/C and reset on GPIO lines, waits
through sleep(). On a board: spidev.SpiDev, RPi.GPIO-style output() and
time.sleep; in a test: the simulator board in sim_board.py."""

DC_PIN, RST_PIN = 23, 24


class NokiaDisplay:
    WIDTH, HEIGHT = 84, 48

    def __init__(self, spi, gpio, sleep, vop=72, bias=3):
        self.spi, self.gpio, self.sleep = spi, gpio, sleep
        self.vop, self.bias = vop, bias
        self.buffer = bytearray(self.WIDTH * self.HEIGHT // 8)

    def begin(self):
        # A reset within 30 ms of the supply, as the data sheet asks.
        self.gpio.output(RST_PIN, 0)
        self.sleep(0.00001)
        self.gpio.output(RST_PIN, 1)
        self.command(0x21, 0x80 | self.vop, 0x06, 0x10 | self.bias, 0x20, 0x0C)

    def command(self, *codes):
        self.gpio.output(DC_PIN, 0)
        self.spi.xfer2(list(codes))

    def set_pixel(self, x, y, dark=True):
        index, bit = (y // 8) * self.WIDTH + x, 1 << (y % 8)
        self.buffer[index] = self.buffer[index] | bit if dark else self.buffer[index] & ~bit

    def fill_rect(self, x, y, w, h):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set_pixel(i, j)

    def show(self):
        self.command(0x80, 0x40)  # X 0, Y 0
        self.gpio.output(DC_PIN, 1)
        self.spi.xfer2(list(self.buffer))
