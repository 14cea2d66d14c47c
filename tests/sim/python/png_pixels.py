"""PNG pictures read back pixel by pixel with zlib alone, so that a test
judges what a picture shows without the writer's own code or Pillow; and
the pictures the examples must show.

    python3 png_pixels.py FILE.png checkerboard|frame-and-box|text-and-box

exits 1 with the differing pixels when FILE.png (driven picture, scale 1)
does not show that picture."""

import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows): rows of pixels, each a tuple of channels;
    8-bit grey or RGB, not interlaced, as the PNG standard defines them."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: no PNG signature")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length : pos + 12 + length])[0]:
            raise ValueError(f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (0, 2) or interlace != 0:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} not read here")
    channels = 1 if colour == 0 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels : (x + 1) * channels]) for x in range(width)])
        previous = line
    return width, height, rows


def checkerboard(x, y):
    """The four-wire example's picture: 12 x 8 squares, the top left dark."""
    return (x // 12 + y // 8) % 2 == 0


def frame_and_box(x, y):
    """The Arduino example's picture: a frame round the screen, a box inside."""
    return x in (0, 83) or y in (0, 47) or (30 <= x < 54 and 16 <= y < 32)


# The test sketch's three lines of text, one RAM column per character
# whose byte is the character's code, bank after bank.
SKETCH_TEXT = ["Hi 42", "FF abc", "-3.142"]


def text_and_box(x, y):
    """The test sketch's picture: its text in banks 0 to 2, a box at the
    bottom right."""
    bank = y // 8
    line = SKETCH_TEXT[bank] if bank < len(SKETCH_TEXT) else ""
    byte = ord(line[x]) if x < len(line) else 0
    return bool(byte >> (y % 8) & 1) or (x >= 60 and y >= 24)


PICTURES = {"checkerboard": checkerboard, "frame-and-box": frame_and_box, "text-and-box": text_and_box}


def wrong_pixels(path, dark):
    """Pixels of a driven picture at scale 1 that are not black where
    dark(x, y) and white elsewhere."""
    width, height, rows = read_png(path)
    if (width, height) != (84, 48):
        return [f"{width} x {height}, not 84 x 48"]
    black, white = (0,) * len(rows[0][0]), (255,) * len(rows[0][0])
    return [(x, y) for y in range(48) for x in range(84) if rows[y][x] != (black if dark(x, y) else white)]


if __name__ == "__main__":
    wrong = wrong_pixels(sys.argv[1], PICTURES[sys.argv[2]])
    if wrong:
        print(f"{sys.argv[1]}: {len(wrong)} pixels differ from the {sys.argv[2]}, first {wrong[:5]}")
        sys.exit(1)
