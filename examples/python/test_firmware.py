"""The display script tested on the PC with pytest: the picture it leaves
and the data sheet's verdict on its traffic.

    python3 -m pytest examples/python

(the module installed by the package, or by cmake --install under /usr,
/usr/local or ~/.local; elsewhere PYTHONPATH names the prefix's
lib/python3.X/site-packages).
"""

import pytest
import vitrolux_sim as vx

from nokia_display import NokiaDisplay
from sim_board import SimBoard


@pytest.fixture
def sim():
    with vx.Sim() as s:
        yield s


def draw(display):
    display.fill_rect(10, 8, 64, 8)
    display.fill_rect(10, 32, 20, 8)
    display.show()


def expected_dark(x, y):
    return (10 <= x < 74 and 8 <= y < 16) or (10 <= x < 30 and 32 <= y < 40)


def test_picture_and_no_findings(sim, tmp_path):
    sim.record()
    board = SimBoard(sim)
    display = NokiaDisplay(board.spi, board.gpio, board.sleep)
    display.begin()
    draw(display)

    pixels = sim.pixels()
    wrong = [(x, y) for y in range(vx.ROWS) for x in range(vx.COLUMNS) if pixels[y * vx.COLUMNS + x] != expected_dark(x, y)]
    assert wrong == []
    assert sim.findings() == []
    assert sim.notes() == []
    regs = sim.registers()
    assert (regs.pd, regs.d, regs.e, regs.vop, regs.bs) == (0, 1, 0, 72, 3)
    assert sim.counts().data == 504
    sim.write_png(tmp_path / "picture.png", glass=True, scale=4)
    sim.write_vcd(tmp_path / "traffic.vcd")
    assert (tmp_path / "picture.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


@pytest.mark.parametrize(
    "spi_hz, vop, finding, note",
    [
        (8_000_000, 72, "finding: SCLK faster than 4 MHz", None),
        (4_000_000, 30, None, "note: glass: Vop 30 at bias "),
    ],
)
def test_what_the_data_sheet_says(sim, spi_hz, vop, finding, note):
    board = SimBoard(sim, spi_hz=spi_hz)
    display = NokiaDisplay(board.spi, board.gpio, board.sleep, vop=vop)
    display.begin()
    draw(display)
    assert [line.startswith(finding) for line in sim.findings()][:1] == ([True] if finding else [])
    assert [line.startswith(note) for line in sim.notes()] == ([True] if note else [])


def test_a_forgotten_reset_is_a_finding(sim):
    board = SimBoard(sim, start=vx.VDD | vx.SCE | vx.RES)  # RES pulled up, never driven low
    display = NokiaDisplay(board.spi, board.gpio, board.sleep)
    display.command(0x21, 0xC8, 0x20, 0x0C)
    board.sleep(0.05)
    findings = sim.findings()
    assert findings[0].startswith("finding: data or commands before the first reset after supply-on")
    assert findings[1].startswith("finding: reset later than 30 ms after supply-on (tVHRL)")
    assert sim.registers().defined == 0


def test_errors_raise_with_the_library_text(sim, tmp_path):
    with pytest.raises(vx.VxSimError, match="nothing recorded"):
        sim.write_vcd(tmp_path / "x.vcd")
    with pytest.raises(vx.VxSimError, match="scale 0"):
        sim.write_png(tmp_path / "x.png", scale=0)
    assert vx.version() != ""
