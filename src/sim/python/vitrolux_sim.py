"""Vitrolux's emulated PCD8544 module (84 x 48, Nokia 5110 style) for tests
of display code, over libvitrolux-sim through ctypes: no build step.

    import vitrolux_sim as vx
    with vx.Sim() as sim:
        sim.lines(0, vx.VDD | vx.SCE)            # supply, RES low: a reset
        sim.lines(1000, vx.VDD | vx.SCE | vx.RES)
        t = sim.bytes(2000, 0, [0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C])
        assert sim.findings() == []

The calls are those of vitrolux/sim.h; times are nanoseconds. The library
is looked for in $VITROLUX_SIM_LIBRARY, then in the prefix this file was
installed into (PREFIX/lib/python3*/{dist,site}-packages), then where the system's
loader finds it (LD_LIBRARY_PATH, ldconfig).
"""

import ctypes
import ctypes.util
import os
from pathlib import Path

SCLK, SDIN, RES, SCE, DC, VDD = 1, 2, 4, 8, 16, 32
COLUMNS, ROWS, BANKS, RAM_BYTES, PIXELS = 84, 48, 6, 504, 4032

_SONAME = "libvitrolux-sim.so.0"


class VxSimError(Exception):
    """A call of the library failed; the message is its error text."""


class Registers(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("supplied", "defined", "pd", "v", "h", "d", "e")] + [
        (name, ctypes.c_uint) for name in ("x", "y", "vop", "tc", "bs")
    ]

    def __repr__(self):
        return "Registers(" + ", ".join(f"{n}={getattr(self, n)}" for n, _ in self._fields_) + ")"


class Counts(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_uint64)
        for name in ("commands", "data", "cut_bytes", "resets", "supply_ons", "frames", "line_changes")
    ]

    def __repr__(self):
        return "Counts(" + ", ".join(f"{n}={getattr(self, n)}" for n, _ in self._fields_) + ")"


def _candidates():
    env = os.environ.get("VITROLUX_SIM_LIBRARY")
    if env:
        yield env
        return
    prefix = Path(__file__).resolve().parents[3]
    for libdir in [prefix / "lib", prefix / "lib64", *sorted((prefix / "lib").glob("*-linux-gnu*"))]:
        path = libdir / _SONAME
        if path.exists():
            yield str(path)
    found = ctypes.util.find_library("vitrolux-sim")
    yield found or _SONAME


def _load():
    errors = []
    for name in _candidates():
        try:
            return ctypes.CDLL(name)
        except OSError as e:
            errors.append(str(e))
    raise ImportError("libvitrolux-sim not found (set VITROLUX_SIM_LIBRARY): " + "; ".join(errors))


_lib = _load()
_P = ctypes.c_void_p
_U64 = ctypes.c_uint64
_SIZE = ctypes.c_size_t
_BUF = ctypes.POINTER(ctypes.c_uint8)


def _declare(name, restype, *argtypes):
    f = getattr(_lib, name)
    f.restype = restype
    f.argtypes = argtypes
    return f


_new = _declare("vx_sim_new", _P)
_free = _declare("vx_sim_free", None, _P)
_lines = _declare("vx_sim_lines", None, _P, _U64, ctypes.c_uint)
_bytes = _declare("vx_sim_bytes", _U64, _P, _U64, ctypes.c_int, _BUF, _SIZE, ctypes.c_uint32)
_time = _declare("vx_sim_time", _U64, _P)
_levels = _declare("vx_sim_levels", ctypes.c_uint, _P)
_ram = _declare("vx_sim_ram", None, _P, _BUF)
_registers = _declare("vx_sim_registers", None, _P, ctypes.POINTER(Registers))
_counts = _declare("vx_sim_counts", None, _P, ctypes.POINTER(Counts))
_pixels = _declare("vx_sim_pixels", None, _P, _BUF)
_glass = _declare("vx_sim_glass", None, _P, _BUF)
_write_png = _declare("vx_sim_write_png", ctypes.c_int, _P, ctypes.c_char_p, ctypes.c_int, ctypes.c_int)
_findings = _declare("vx_sim_findings", _SIZE, _P, ctypes.c_char_p, _SIZE)
_notes = _declare("vx_sim_notes", _SIZE, _P, ctypes.c_char_p, _SIZE)
_log = _declare("vx_sim_log", _SIZE, _P, ctypes.c_char_p, _SIZE)
_record = _declare("vx_sim_record", None, _P, ctypes.c_int)
_write_vcd = _declare("vx_sim_write_vcd", ctypes.c_int, _P, ctypes.c_char_p)
_error = _declare("vx_sim_error", ctypes.c_char_p, _P)
_version = _declare("vx_sim_version", ctypes.c_char_p)


def version():
    """The library's version, "0.1"."""
    return _version().decode()


class Sim:
    """One module, every line low at time 0. Close it, or use `with`."""

    def __init__(self):
        self._p = _new()
        if not self._p:
            raise MemoryError("vx_sim_new")

    def close(self):
        if self._p:
            _free(self._p)
            self._p = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()

    def _sim(self):
        if not self._p:
            raise ValueError("simulator closed")
        return self._p

    def lines(self, t_ns, lines):
        """All six levels (SCLK | SDIN | ...) from t_ns on."""
        _lines(self._sim(), t_ns, lines)

    def bytes(self, t_ns, dc, data, sclk_hz=4_000_000):
        """A mode-0 transfer with SCE low around it; returns when the next may start."""
        data = bytes(data)
        buf = (ctypes.c_uint8 * max(len(data), 1)).from_buffer_copy(data or b"\0")
        return _bytes(self._sim(), t_ns, 1 if dc else 0, buf, len(data), sclk_hz)

    @property
    def time(self):
        return _time(self._sim())

    @property
    def levels(self):
        return _levels(self._sim())

    def _array(self, fill, size):
        buf = (ctypes.c_uint8 * size)()
        fill(self._sim(), buf)
        return bytes(buf)

    def ram(self):
        """504 bytes, bank by bank, bit 0 the top row of its bank."""
        return self._array(_ram, RAM_BYTES)

    def pixels(self):
        """4032 bytes row after row: 1 where a pixel is driven dark."""
        return self._array(_pixels, PIXELS)

    def glass(self):
        """4032 bytes row after row: darkness 0 (clear) to 255."""
        return self._array(_glass, PIXELS)

    def registers(self):
        r = Registers()
        _registers(self._sim(), ctypes.byref(r))
        return r

    def counts(self):
        c = Counts()
        _counts(self._sim(), ctypes.byref(c))
        return c

    def _text(self, get):
        size = 4096
        while True:
            buf = ctypes.create_string_buffer(size)
            n = get(self._sim(), buf, size)
            lines = buf.value.decode().splitlines()
            if len(lines) == n:
                return lines
            size *= 4

    def findings(self):
        """Violations of the data sheet, one line per kind."""
        return self._text(_findings)

    def notes(self):
        """What breaks no rule but is worth knowing (a Vop the glass shows nothing at)."""
        return self._text(_notes)

    def log(self):
        """The controller log, each line after its time."""
        return self._text(_log)

    def write_png(self, path, glass=False, scale=1):
        if _write_png(self._sim(), os.fsencode(path), 1 if glass else 0, scale) != 0:
            raise VxSimError(self.error())

    def record(self, on=True):
        """Keep every change of the lines from now on, for write_vcd."""
        _record(self._sim(), 1 if on else 0)

    def write_vcd(self, path):
        if _write_vcd(self._sim(), os.fsencode(path)) != 0:
            raise VxSimError(self.error())

    def error(self):
        return _error(self._sim()).decode()
