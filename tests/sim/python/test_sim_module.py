"""The Python module as its users call it: bad arguments raise VxSimError
before the library sees them, pictures come as rows, many changes go in
at once, and the simulator's pictures are those `vitrolux replay` draws
from the simulator's own trace."""

import os
import subprocess

import pytest
import vitrolux_sim as vx

from png_pixels import read_png

INIT = [0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C]
ON = vx.VDD | vx.RES | vx.SCE


def pattern():
    return bytes((i * 37 + 5) & 0xFF for i in range(504))


def dark_in(ram, x, y):
    """Pixel (x, y) is bit y % 8 of RAM byte (y / 8) * 84 + x."""
    return (ram[(y // 8) * 84 + x] >> (y % 8)) & 1


def powered(sim, frame=pattern()):
    sim.lines(0, vx.VDD | vx.SCE)
    sim.lines(1000, ON)
    t = sim.bytes(2000, 0, INIT)
    t = sim.bytes(t, 0, [0x80, 0x40])
    return sim.bytes(t, 1, frame)


@pytest.fixture
def sim():
    with vx.Sim() as s:
        yield s


@pytest.mark.parametrize(
    "call, words",
    [
        (lambda s: s.lines(2**64 + 5, vx.VDD), "time 18446744073709551621 is not 0 to"),
        (lambda s: s.lines(vx.MAX_NS + 1, vx.VDD), "is not 0 to 18446744073709"),
        (lambda s: s.lines(-1, vx.VDD), "time -1 is not"),
        (lambda s: s.lines(1.5, vx.VDD), "time must be a whole number, not float"),
        (lambda s: s.lines("5", vx.VDD), "not str"),
        (lambda s: s.lines(5, -1), "levels -1 is not 0 to 63"),
        (lambda s: s.lines(5, 64), "levels 64 is not 0 to 63"),
        (lambda s: s.lines(5, None), "levels must be a whole number"),
        (lambda s: s.lines(999, vx.VDD), "time went back from 1000 ns to 999 ns"),
        (lambda s: s.bytes(2000, 0, [1], sclk_hz=2**32), "sclk_hz 4294967296 is not 0 to 4294967295"),
        (lambda s: s.bytes(2000, 0, [1], sclk_hz=-1), "sclk_hz -1"),
        (lambda s: s.bytes(2000, 0, [256]), "data must be bytes or whole numbers 0 to 255"),
        (lambda s: s.bytes(2000, 0, "ab"), "not str"),
        (lambda s: s.bytes(-5, 0, [1]), "time -5"),
        (lambda s: s.lines_many([2000, 3000], [vx.VDD]), "2 times but 1 levels"),
        (lambda s: s.lines_many([2000, 1500], [vx.VDD, 0]), "time went back from 2000 ns to 1500 ns (change 1)"),
        (lambda s: s.lines_many([2000], [70]), "levels 70"),
        (lambda s: s.lines_many([2000.0], [1]), "not float"),
        (lambda s: s.write_png("a\0b.png"), "NUL"),
        (lambda s: s.write_png(""), "empty path"),
        (lambda s: s.write_png(3), "not int"),
        (lambda s: s.write_png("x.png", scale=65), "scale 65 is not 1 to 64"),
        (lambda s: s.write_png("x.png", scale=2.0), "scale must be a whole number"),
        (lambda s: s.write_vcd("a\0b.vcd"), "NUL"),
        (lambda s: s.write_png("no/such/folder/x.png"), "no/such/folder/x.png"),
    ],
)
def test_bad_arguments_raise_and_change_nothing(sim, tmp_path, monkeypatch, call, words):
    monkeypatch.chdir(tmp_path)
    sim.record()
    sim.lines(1000, vx.VDD | vx.SCE)
    with pytest.raises(vx.VxSimError) as raised:
        call(sim)
    assert words in str(raised.value)
    assert (sim.time, sim.levels) == (1000, vx.VDD | vx.SCE)
    assert sim.counts().line_changes == 1
    assert os.listdir(tmp_path) == []  # "a\0b.png" wrote no "a"


def test_pictures_come_as_rows(sim, monkeypatch):
    powered(sim)
    ram = sim.ram()
    want = [[dark_in(ram, x, y) for x in range(84)] for y in range(48)]
    assert sum(map(sum, want)) > 1000
    # Without NumPy: 48 rows of 84 bytes.
    monkeypatch.setattr(vx, "_np", None)
    rows = sim.pixels()
    assert len(rows) == 48 and all(isinstance(r, bytes) and len(r) == 84 for r in rows)
    assert [list(r) for r in rows] == want
    glass = sim.glass()
    assert all(glass[y][x] > 200 if want[y][x] else glass[y][x] < 50 for y in range(48) for x in range(84))
    monkeypatch.undo()
    np = pytest.importorskip("numpy")
    array = sim.pixels()
    assert isinstance(array, np.ndarray) and array.shape == (48, 84) and array.dtype == np.uint8
    assert array.tolist() == want
    assert sim.glass().shape == (48, 84)


def test_image_on_request(sim):
    pytest.importorskip("PIL")
    powered(sim)
    ram = sim.ram()
    image = sim.image()
    assert (image.mode, image.size) == ("L", (84, 48))
    assert all(image.getpixel((x, y)) == (0 if dark_in(ram, x, y) else 255) for y in range(48) for x in range(84))
    glass = sim.image(glass=True)
    assert all(
        glass.getpixel((x, y)) < 55 if dark_in(ram, x, y) else glass.getpixel((x, y)) > 205
        for y in range(48)
        for x in range(84)
    )


def bit_banged(start, frame):
    """The changes of a firmware's own loop sending `frame` as data."""
    times, levels, t = [], [], start
    for byte in frame:
        for bit in range(7, -1, -1):
            sdin = vx.SDIN if (byte >> bit) & 1 else 0
            times += [t, t + 125]
            levels += [vx.VDD | vx.RES | vx.DC | sdin, vx.VDD | vx.RES | vx.DC | sdin | vx.SCLK]
            t += 250
    times += [t, t + 150]
    levels += [vx.VDD | vx.RES | vx.DC, vx.VDD | vx.RES | vx.DC | vx.SCE]
    return times, levels


@pytest.mark.parametrize("as_arrays", [False, True])
def test_many_changes_at_once_as_one_by_one(as_arrays):
    frame = bytes(range(100, 200))
    with vx.Sim() as one, vx.Sim() as many:
        start = powered(one, b"")
        powered(many, b"")
        times, levels = bit_banged(start, frame)
        for t, v in zip(times, levels):
            one.lines(t, v)
        if as_arrays:
            np = pytest.importorskip("numpy")
            times, levels = np.array(times, dtype=np.uint64), np.array(levels, dtype=np.uint8)
        many.lines_many(times, levels)
        assert many.ram()[:100] == frame
        assert (many.ram(), many.findings(), many.log()) == (one.ram(), one.findings(), one.log())
        assert many.counts().data == 100 and many.time == times[-1]


def test_text_reader_stops_at_its_bound(sim, monkeypatch):
    # A count that never matches what arrives (lines without their
    # newline) ends in an error, not in a buffer that grows for ever.
    def no_newlines(_, buf, size):
        if buf and size:
            buf.value = b"x"
        return 3

    monkeypatch.setattr(vx, "_findings", no_newlines)
    monkeypatch.setattr(vx, "_MAX_TEXT", 1 << 16)
    with pytest.raises(vx.VxSimError, match="3 lines of text do not fit"):
        sim.findings()


# Display modes the picture must follow: the command after the frame, and
# whether a pixel is dark for a RAM bit b (None: none dark).
MODES = {
    "normal": ([0x0C], lambda b: b),
    "inverse": ([0x0D], lambda b: 1 - b),
    "blank": ([0x08], None),
    "power-down": ([0x24], None),
}


def luminance(pixel):
    return sum(pixel) / len(pixel)


@pytest.mark.parametrize("mode", MODES)
def test_pictures_match_the_replay_of_the_trace(sim, tmp_path, mode):
    vitrolux = os.environ.get("VITROLUX")
    if not vitrolux:
        pytest.skip("VITROLUX (the program) not given")
    command, dark = MODES[mode]
    sim.record()
    sim.bytes(powered(sim), 0, command)
    ram = sim.ram()
    for glass in (False, True):
        name = "glass" if glass else "driven"
        sim.write_png(tmp_path / f"sim-{name}.png", glass=glass)
        sim.write_vcd(tmp_path / "trace.vcd")
        replay = [vitrolux, "replay", str(tmp_path / "trace.vcd"), "--png", str(tmp_path / f"replay-{name}.png")]
        subprocess.run(replay + (["--glass"] if glass else []), check=True, capture_output=True)
        w, h, ours = read_png(tmp_path / f"sim-{name}.png")
        assert (w, h) == (84, 48)
        assert read_png(tmp_path / f"replay-{name}.png")[2] == ours
        shades = [[luminance(ours[y][x]) for x in range(84)] for y in range(48)]
        if dark is None:
            # Nothing driven: one shade over the whole glass, white when drawn as driven.
            assert len({s for row in shades for s in row}) == 1
            assert glass or shades[0][0] == 255
            continue
        want = [[dark(dark_in(ram, x, y)) for x in range(84)] for y in range(48)]
        if not glass:
            assert shades == [[0 if d else 255 for d in row] for row in want]
        else:
            darkest_clear = min(s for row, wr in zip(shades, want) for s, d in zip(row, wr) if not d)
            lightest_dark = max(s for row, wr in zip(shades, want) for s, d in zip(row, wr) if d)
            assert lightest_dark + 60 < darkest_clear
