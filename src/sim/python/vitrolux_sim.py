"""Vitrolux's emulated PCD8544 module (84 x 48, Nokia 5110 style) for tests
of display code, over libvitrolux-sim through ctypes: no build step.

    import vitrolux_sim as vx
    with vx.Sim() as sim:
        sim.lines(0, vx.VDD | vx.SCE)            # supply, RES low: a reset
        sim.lines(1000, vx.VDD | vx.SCE | vx.RES)
        t = sim.bytes(2000, 0, [0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C])
        assert sim.findings() == []

The calls are those of vitrolux/sim.h; times are nanoseconds (whole
numbers from 0 to MAX_NS that never go back). A bad time, level, size,
path or type raises VxSimError before the library sees it, and so does a
call that the library reports as failed. Pictures come as 48 rows of 84
values: a NumPy array when NumPy is installed, else a list of bytes rows;
`image()` gives a PIL image (Pillow needed only for that). The library
is looked for in $VITROLUX_SIM_LIBRARY, then in the prefix this file was
installed into (PREFIX/lib/python3*/{dist,site}-packages), then where the system's
loader finds it (LD_LIBRARY_PATH, ldconfig).
"""

import ctypes
import ctypes.util
import operator
import os
from pathlib import Path

SCLK, SDIN, RES, SCE, DC, VDD = 1, 2, 4, 8, 16, 32
COLUMNS, ROWS, BANKS, RAM_BYTES, PIXELS = 84, 48, 6, 504, 4032
ALL_LINES = 63
MAX_NS = 18446744073709  # 2**64 femtoseconds, the engine's clock
# A text call's buffer grows no further than this: the library's texts are
# a few hundred kilobytes at most (the log keeps 2000 lines).
_MAX_TEXT = 64 << 20

try:
    import numpy as _np
except ImportError:  # pictures then come as lists of bytes rows
    _np = None

_SONAME = "libvitrolux-sim.so.0"


class VxSimError(ValueError):
    """A bad argument, or a call of the library that failed; the message
    says which (the library's error text)."""


def _whole(value, what, low, high):
    # bool is an int to Python but no time or level to a caller.
    if isinstance(value, bool) or not isinstance(value, int):
        try:
            value = operator.index(value)  # NumPy integers
        except TypeError:
            raise VxSimError(f"{what} must be a whole number, not {type(value).__name__}") from None
    if not low <= value <= high:
        raise VxSimError(f"{what} {value} is not {low} to {high}")
    return value


def _time_arg(t_ns):
    return _whole(t_ns, "time", 0, MAX_NS)


def _path_arg(path):
    try:
        raw = os.fsencode(path)
    except TypeError:
        raise VxSimError(f"path must be a str, bytes or path, not {type(path).__name__}") from None
    if not raw:
        raise VxSimError("empty path")
    if b"\0" in raw:
        raise VxSimError(f"{path!r}: a path has no NUL character")
    return raw


def _rows(flat):
    """4032 values as 48 rows of 84."""
    if _np is not None:
        return _np.frombuffer(flat, dtype=_np.uint8).reshape(ROWS, COLUMNS).copy()
    return [flat[y * COLUMNS : (y + 1) * COLUMNS] for y in range(ROWS)]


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
_drive = _declare("vx_sim_drive", None, _P, _U64, ctypes.c_uint)
_driven = _declare("vx_sim_driven", ctypes.c_uint, _P)
_lines_many = _declare("vx_sim_lines_many", ctypes.c_int, _P, ctypes.POINTER(_U64), _BUF, _SIZE)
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
            raise VxSimError("simulator closed")
        return self._p

    def _check(self, failed):
        if failed:
            raise VxSimError(self.error())

    def lines(self, t_ns, lines):
        """All six levels (SCLK | SDIN | ...) from t_ns on."""
        t_ns = _time_arg(t_ns)
        lines = _whole(lines, "levels", 0, ALL_LINES)
        if t_ns < self.time:
            raise VxSimError(f"time went back from {self.time} ns to {t_ns} ns")
        _lines(self._sim(), t_ns, lines)

    def drive(self, t_ns, driven):
        """The lines the firmware drives from t_ns on; the others read inactive
        (RES and SCE high, the rest low)."""
        t_ns = _time_arg(t_ns)
        driven = _whole(driven, "driven lines", 0, ALL_LINES)
        if t_ns < self.time:
            raise VxSimError(f"time went back from {self.time} ns to {t_ns} ns")
        _drive(self._sim(), t_ns, driven)

    @property
    def driven(self):
        return _driven(self._sim())

    def lines_many(self, times, levels):
        """Many changes at once, as many calls of lines() would make them, at
        a fraction of the cost: times and levels are sequences of the same
        length (NumPy arrays are taken as they are)."""
        n = len(times)
        if len(levels) != n:
            raise VxSimError(f"{n} times but {len(levels)} levels")
        if n == 0:
            return
        now = self.time
        if _np is not None and isinstance(times, _np.ndarray) and isinstance(levels, _np.ndarray):
            t = self._array_times(times, now)
            v = self._array_levels(levels)
        else:
            t = (_U64 * n)()
            v = (ctypes.c_uint8 * n)()
            for i in range(n):
                ti = _time_arg(times[i])
                if ti < now:
                    raise VxSimError(f"time went back from {now} ns to {ti} ns (change {i})")
                t[i] = now = ti
                v[i] = _whole(levels[i], "levels", 0, ALL_LINES)
        self._check(_lines_many(self._sim(), _cast(t, _U64), _cast(v, ctypes.c_uint8), n) != 0)

    @staticmethod
    def _array_times(times, now):
        if times.dtype.kind not in "iu" or times.ndim != 1:
            raise VxSimError(f"times must be a flat array of whole numbers, not {times.dtype} {times.shape}")
        if times.size and (times.min() < max(now, 0) or times.max() > MAX_NS):
            raise VxSimError(f"times must run from {now} to {MAX_NS} ns")
        if times.size > 1 and (_np.diff(times.astype(_np.int64)) < 0).any():
            raise VxSimError("time went back within the changes")
        return _np.ascontiguousarray(times, dtype=_np.uint64)

    @staticmethod
    def _array_levels(levels):
        if levels.dtype.kind not in "iu" or levels.ndim != 1:
            raise VxSimError(f"levels must be a flat array of whole numbers, not {levels.dtype} {levels.shape}")
        if levels.size and (levels.min() < 0 or levels.max() > ALL_LINES):
            raise VxSimError(f"levels must be 0 to {ALL_LINES}")
        return _np.ascontiguousarray(levels, dtype=_np.uint8)

    def bytes(self, t_ns, dc, data, sclk_hz=4_000_000):
        """A mode-0 transfer with SCE low around it; returns when the next may start."""
        t_ns = _time_arg(t_ns)
        if t_ns < self.time:
            raise VxSimError(f"time went back from {self.time} ns to {t_ns} ns")
        sclk_hz = _whole(sclk_hz, "sclk_hz", 0, 2**32 - 1)
        if isinstance(data, str):
            raise VxSimError("data must be bytes or whole numbers 0 to 255, not str")
        try:
            data = bytes(data)
        except (TypeError, ValueError) as e:
            raise VxSimError(f"data must be bytes or whole numbers 0 to 255: {e}") from None
        buf = (ctypes.c_uint8 * max(len(data), 1)).from_buffer_copy(data or b"\0")
        nxt = _bytes(self._sim(), t_ns, 1 if dc else 0, buf, len(data), sclk_hz)
        self._check(self.error() != "")
        return nxt

    @property
    def time(self):
        return _time(self._sim())

    @property
    def levels(self):
        return _levels(self._sim())

    def _array(self, fill, size):
        buf = (ctypes.c_uint8 * size)()
        fill(self._sim(), buf)
        self._check(self.error() != "")
        return bytes(buf)

    def ram(self):
        """504 bytes, bank by bank, bit 0 the top row of its bank."""
        return self._array(_ram, RAM_BYTES)

    def pixels(self):
        """48 rows of 84: 1 where a pixel is driven dark, else 0."""
        return _rows(self._array(_pixels, PIXELS))

    def glass(self):
        """48 rows of 84: darkness 0 (clear) to 255."""
        return _rows(self._array(_glass, PIXELS))

    def image(self, glass=False):
        """The picture as a PIL image (mode "L", 84 x 48): black where driven
        dark, white elsewhere; with glass=True the glass's darkness as grey."""
        try:
            from PIL import Image
        except ImportError:
            raise VxSimError("image() needs Pillow (Debian: python3-pil)") from None
        if glass:
            grey = bytes(255 - d for d in self._array(_glass, PIXELS))
        else:
            grey = bytes(0 if p else 255 for p in self._array(_pixels, PIXELS))
        return Image.frombytes("L", (COLUMNS, ROWS), grey)

    def registers(self):
        r = Registers()
        _registers(self._sim(), ctypes.byref(r))
        return r

    def counts(self):
        c = Counts()
        _counts(self._sim(), ctypes.byref(c))
        return c

    def _text(self, get):
        # Every line ends in a newline: all came once there are as many
        # newlines as the count. The buffer grows to a bound, never on.
        size = 4096
        while True:
            buf = ctypes.create_string_buffer(size)
            n = get(self._sim(), buf, size)
            text = buf.value.decode(errors="replace")
            if text.count("\n") >= n:
                return text.split("\n")[:-1] if text else []
            if size >= _MAX_TEXT:
                raise VxSimError(f"{n} lines of text do not fit in {_MAX_TEXT} bytes")
            size = min(size * 4, _MAX_TEXT)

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
        scale = _whole(scale, "scale", 1, 64)
        self._check(_write_png(self._sim(), _path_arg(path), 1 if glass else 0, scale) != 0)

    def record(self, on=True):
        """Keep every change of the lines from now on, for write_vcd."""
        _record(self._sim(), 1 if on else 0)

    def write_vcd(self, path):
        self._check(_write_vcd(self._sim(), _path_arg(path)) != 0)

    def error(self):
        return _error(self._sim()).decode(errors="replace")


def _cast(array, ctype):
    """A ctypes array or a NumPy array as a pointer the library takes."""
    if isinstance(array, ctypes.Array):
        return ctypes.cast(array, ctypes.POINTER(ctype))
    return array.ctypes.data_as(ctypes.POINTER(ctype))


# Reference ("golden") pictures: the picture as text, comparison with a
# reference file and the update mode (VITROLUX_UPDATE_GOLDEN=1), as in
# vitrolux/sim.h; assert_matches_golden for pytest.

UPDATE_GOLDEN = 1
_text_of = _declare("vx_sim_text", _SIZE, _P, ctypes.c_char_p, _SIZE)
_compare = _declare("vx_sim_compare", ctypes.c_long, _P, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int)
_diff_text = _declare("vx_sim_diff_text", _SIZE, _P, ctypes.c_char_p, ctypes.c_char_p, _SIZE)
_TEXT_BYTES = ROWS * (COLUMNS + 1) + 1
_compare_frames = _declare("vx_sim_compare_frames", ctypes.c_long, _P, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int)
_frames_diff_text = _declare("vx_sim_frames_diff_text", _SIZE, _P, ctypes.c_char_p, ctypes.c_char_p, _SIZE)


def _sim_text(self):
    """The picture as 48 lines of 84 characters, '#' dark and '.' clear, each ending in a newline."""
    buf = ctypes.create_string_buffer(_TEXT_BYTES)
    _text_of(self._sim(), buf, _TEXT_BYTES)
    return buf.value.decode()


def _sim_compare(self, reference, diff_png=None, update=False):
    """How many pixels differ from the reference picture (PNG, PBM or text); where
    some do, a diff picture goes to diff_png. update (or VITROLUX_UPDATE_GOLDEN=1)
    rewrites a reference that differs and returns 0. VxSimError for a reference
    that cannot be read."""
    diff = None if diff_png is None else _path_arg(diff_png)
    n = _compare(self._sim(), _path_arg(reference), diff, UPDATE_GOLDEN if update else 0)
    if n < 0:
        raise VxSimError(self.error())
    return n


def _sim_diff_text(self, reference):
    """The text picture with the differences from the reference marked: '+' dark
    here and clear in the reference, '-' the other way round."""
    buf = ctypes.create_string_buffer(_TEXT_BYTES)
    if _diff_text(self._sim(), _path_arg(reference), buf, _TEXT_BYTES) == 0:
        raise VxSimError(self.error())
    return buf.value.decode()


def _sim_compare_frames(self, folder, diff_folder=None, update=False):
    """How many frames differ from their references in folder (frame-00001.png,
    ... or .pbm, .txt), a frame without a reference or a reference past the last
    frame counted; a diff picture per differing frame goes to diff_folder.
    update (or VITROLUX_UPDATE_GOLDEN=1) rewrites the folder and returns 0.
    VxSimError for a reference that cannot be read."""
    diff = None if diff_folder is None else _path_arg(diff_folder)
    n = _compare_frames(self._sim(), _path_arg(folder), diff, UPDATE_GOLDEN if update else 0)
    if n < 0:
        raise VxSimError(self.error())
    return n


def _sim_frames_diff_text(self, folder):
    """Each frame that differs from its reference in words, with the frame as
    text and its differences marked; "" when all match."""
    path = _path_arg(folder)
    lines = _frames_diff_text(self._sim(), path, None, 0)
    if lines == 0:
        if self.error():
            raise VxSimError(self.error())
        return ""
    # A line is a frame's row or a line naming a frame and a path.
    size = lines * (COLUMNS + 2) + 2 * len(path) * lines + 4096
    buf = ctypes.create_string_buffer(size)
    _frames_diff_text(self._sim(), path, buf, size)
    return buf.value.decode(errors="replace")


Sim.text = _sim_text
Sim.compare = _sim_compare
Sim.diff_text = _sim_diff_text
Sim.compare_frames = _sim_compare_frames
Sim.frames_diff_text = _sim_frames_diff_text


def assert_matches_golden(sim, reference, diff_png=None):
    """Fails (AssertionError) when the simulator's picture differs from the
    reference picture, with the count, the diff picture's place and the picture
    and its differences as text. The diff picture goes to diff_png, else to
    $VITROLUX_GOLDEN_DIFF_DIR or the temporary folder, named after the
    reference. With VITROLUX_UPDATE_GOLDEN=1 the reference is rewritten instead."""
    if diff_png is None:
        import tempfile

        folder = os.environ.get("VITROLUX_GOLDEN_DIFF_DIR") or tempfile.gettempdir()
        diff_png = os.path.join(folder, os.path.basename(os.fspath(reference)) + ".diff.png")
    n = sim.compare(reference, diff_png)
    if n:
        raise AssertionError(
            f"the picture differs from {os.fspath(reference)} in {n} pixel{'s' if n != 1 else ''}"
            f" (diff picture: {os.fspath(diff_png)})\n"
            f"the picture ('#' dark, '.' clear):\n{sim.text()}"
            f"the differences ('+' dark here and clear in the reference, '-' the other way round):\n"
            f"{sim.diff_text(reference)}"
            "VITROLUX_UPDATE_GOLDEN=1 takes the picture as the new reference"
        )


def assert_frames_match_golden(sim, folder, diff_folder=None):
    """Fails (AssertionError) when any frame differs from its reference in
    folder (frame-00001.png, ...), with each differing frame as text and its
    differences marked. The diff pictures go to diff_folder, else to
    $VITROLUX_GOLDEN_DIFF_DIR or the temporary folder, in a folder named after
    the references'. With VITROLUX_UPDATE_GOLDEN=1 the folder is rewritten instead."""
    if diff_folder is None:
        import tempfile

        base = os.environ.get("VITROLUX_GOLDEN_DIFF_DIR") or tempfile.gettempdir()
        name = os.path.basename(os.path.normpath(os.fspath(folder)))
        diff_folder = os.path.join(base, name + ".diff")
    n = sim.compare_frames(folder, diff_folder)
    if n:
        raise AssertionError(
            f"{n} frame{'s' if n != 1 else ''} of {os.fspath(folder)} differ"
            f" (diff pictures: {os.fspath(diff_folder)})\n"
            f"{sim.frames_diff_text(folder)}"
            "VITROLUX_UPDATE_GOLDEN=1 takes the frames as the new references"
        )
