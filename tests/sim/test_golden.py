"""The Python module's reference pictures: assert_matches_golden as a pytest
user meets it, the update mode, and bad references as VxSimError."""

import re

import pytest
import vitrolux_sim as vx


def dark(x, y):
    # One data byte 0x0F at bank 1, column 5: pixels (5, 8) to (5, 11).
    return x == 5 and 8 <= y < 12


def expected_text(flip=None):
    rows = []
    for y in range(vx.ROWS):
        row = "".join("#" if dark(x, y) != ((x, y) == flip) else "." for x in range(vx.COLUMNS))
        rows.append(row + "\n")
    return "".join(rows)


@pytest.fixture
def sim():
    with vx.Sim() as s:
        s.lines(0, vx.VDD | vx.SCE)
        s.lines(1000, vx.VDD | vx.SCE | vx.RES)
        t = s.bytes(2000, 0, [0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C])
        t = s.bytes(t, 0, [0x80 | 0, 0x40 | 0])
        t = s.bytes(t, 1, [0] * vx.RAM_BYTES)  # the RAM cleared: it is noise after a reset
        t = s.bytes(t, 0, [0x80 | 5, 0x40 | 1])
        s.bytes(t, 1, [0x0F])
        yield s


def test_text_and_a_matching_reference(sim, tmp_path):
    assert sim.text() == expected_text()
    ref = tmp_path / "ref.txt"
    ref.write_text(expected_text())
    vx.assert_matches_golden(sim, ref)


def test_a_difference_reads_in_the_failure(sim, tmp_path, monkeypatch):
    ref = tmp_path / "ref.txt"
    ref.write_text(expected_text(flip=(6, 9)))
    monkeypatch.setenv("VITROLUX_GOLDEN_DIFF_DIR", str(tmp_path))
    with pytest.raises(AssertionError) as failure:
        vx.assert_matches_golden(sim, ref)
    said = str(failure.value)
    assert f"differs from {ref} in 1 pixel (diff picture: {tmp_path / 'ref.txt.diff.png'})" in said
    assert expected_text() in said
    # Row 9 of the marked picture: (5, 9) dark in both, (6, 9) dark in the reference only.
    assert "\n.....#-" + "." * 77 + "\n" in said
    assert (tmp_path / "ref.txt.diff.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_update_mode_rewrites_the_reference(sim, tmp_path, monkeypatch):
    ref = tmp_path / "ref.txt"
    ref.write_text(expected_text(flip=(0, 0)))
    monkeypatch.setenv("VITROLUX_UPDATE_GOLDEN", "1")
    vx.assert_matches_golden(sim, ref)
    assert ref.read_text() == expected_text()
    assert sim.compare(tmp_path / "new.pbm", update=True) == 0
    monkeypatch.delenv("VITROLUX_UPDATE_GOLDEN")
    assert sim.compare(tmp_path / "new.pbm") == 0


@pytest.mark.parametrize(
    "name, content, words",
    [
        ("missing.txt", None, "No such file"),
        ("junk.txt", b"hello", "neither PNG, PBM (P1, P4) nor the text form"),
        ("a\0b.txt", None, "a path has no NUL character"),
    ],
)
def test_bad_references_raise(sim, tmp_path, name, content, words):
    path = tmp_path / name if "\0" not in name else str(tmp_path) + "/" + name
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(vx.VxSimError, match=re.escape(words)):
        vx.assert_matches_golden(sim, path)


def test_every_frame_against_its_reference(sim, tmp_path, monkeypatch):
    # The fixture's frames: the cleared RAM with the one byte, shown when
    # queried; then a pause and a second byte make a second frame.
    refs = tmp_path / "frames"
    t = sim.time + 5_000_000
    t = sim.bytes(t, 0, [0x80 | 6, 0x40 | 1])
    sim.bytes(t, 1, [0xF0])
    second = expected_text().splitlines(keepends=True)
    for y in range(12, 16):
        second[y] = second[y][:6] + "#" + second[y][7:]
    monkeypatch.setenv("VITROLUX_UPDATE_GOLDEN", "1")
    vx.assert_frames_match_golden(sim, refs)  # the folder made, as PNG
    monkeypatch.delenv("VITROLUX_UPDATE_GOLDEN")
    assert sorted(p.name for p in refs.iterdir()) == ["frame-00001.png", "frame-00002.png"]
    vx.assert_frames_match_golden(sim, refs)

    (refs / "frame-00002.png").unlink()
    (refs / "frame-00002.txt").write_text(expected_text())
    diffs = tmp_path / "diffs"
    with pytest.raises(AssertionError) as failure:
        vx.assert_frames_match_golden(sim, refs, diffs)
    said = str(failure.value)
    assert f"1 frame of {refs} differ (diff pictures: {diffs})\nframe 2 of 2 at " in said
    assert f": 4 pixels differ from {refs}/frame-00002.txt\n" in said
    marked = "".join(row[:6] + "+" + row[7:] if 12 <= y < 16 else row for y, row in enumerate(second))
    assert marked in said
    assert (diffs / "frame-00002.diff.png").exists()
    assert sim.compare_frames(refs) == 1
    with pytest.raises(vx.VxSimError, match="a path has no NUL character"):
        sim.compare_frames("a\0b")
