"""The luma.core-style serial interface: its reset, its D/C and chip
select round each write, its chunks and its arguments."""

import pytest
import vitrolux_sim as vx
from vitrolux_luma import LumaSerial


@pytest.fixture
def sim():
    with vx.Sim() as s:
        yield s


def test_reset_hold_and_release_times_are_kept(sim):
    serial = LumaSerial(sim, bus_speed_hz=4_000_000, reset_hold_time=0.001, reset_release_time=0.002)
    # Supply, then RES low for 1 ms (plus one GPIO write), then 2 ms of rest.
    assert serial.time == 2_000 + 1_000_000 + 2_000 + 2_000_000
    serial.command(0x21, 0xC8, 0x20, 0x0C)
    r = sim.registers()
    assert r.defined and r.vop == 0x48 and (r.d, r.e) == (1, 0)
    assert sim.counts().resets == 1 and sim.findings() == []


def test_data_goes_in_chunks_with_dc_high(sim, tmp_path):
    sim.record()
    serial = LumaSerial(sim, bus_speed_hz=4_000_000, transfer_size=100, spi_call_ns=0)
    serial.command(0x20, 0x80, 0x40)
    data = [(200 + i) % 256 for i in range(250)]
    serial.data(data)
    assert bytes(sim.ram()[:250]) == bytes(data)
    counts = sim.counts()
    assert (counts.commands, counts.data, counts.cut_bytes) == (3, 250, 0)
    # One write for the commands, three for 250 bytes: chip select (the
    # dump's signal E) falls four times.
    sim.write_vcd(tmp_path / "chunks.vcd")
    changes = (tmp_path / "chunks.vcd").read_text().split("$enddefinitions $end")[1].split()
    assert changes.count("0E") == 4


@pytest.mark.parametrize(
    "kwargs",
    [
        {"bus_speed_hz": 0},
        {"bus_speed_hz": 2**32},
        {"transfer_size": 0},
        {"reset_hold_time": -1},
        {"reset_hold_time": "1"},
        {"gpio_ns": 1.5},
    ],
)
def test_bad_arguments_raise(sim, kwargs):
    with pytest.raises(vx.VxSimError):
        LumaSerial(sim, **kwargs)
    assert sim.time == 0


def test_bad_bytes_raise(sim):
    serial = LumaSerial(sim, bus_speed_hz=4_000_000)
    with pytest.raises(vx.VxSimError):
        serial.data([1, 256])
