#!/usr/bin/env bash
# The library as a firmware author gets it: installed by `cmake --install`
# into a temporary prefix, the examples copied out of the tree and built
# through pkg-config (mode pkgconfig) or the CMake package (mode cmake),
# run, and their pictures, findings and traces checked, the traces also
# through `vitrolux replay`.
#   install_test.sh pkgconfig|cmake BUILD_DIR SOURCE_DIR VITROLUX PYTHON
set -euo pipefail
# Under the sanitizers (VITROLUX_SANITIZE_FLAGS, VITROLUX_SANITIZER_RUNTIME
# set by ctest) the examples take the library's flags and Python loads
# their runtime first.
mode=$1 build=$2 src=$3 vitrolux=$4 python=$5
sanitize=${VITROLUX_SANITIZE_FLAGS:-}
runtime=${VITROLUX_SANITIZER_RUNTIME:-}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vx_sim_install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test ($mode): $*" >&2; exit 1; }
source "$(dirname "$0")/../support/needs_tool.sh"
trap 'echo "install test ($mode): command failed at line $LINENO" >&2' ERR

for part in sim sim-dev python; do
    cmake --install "$build" --prefix "$prefix" --component "$part" > /dev/null
done
cp -r "$src/examples/fourwire" "$src/examples/arduino" "$src/tests/sim/sketch" "$tmp/"
# $tmp/out is left for the first example to make, as a user's would be.

# Only the C interface leaves the library.
lib=$(find "$prefix" -name 'libvitrolux-sim.so.0' | head -n 1)
[ -n "$lib" ] || fail "libvitrolux-sim.so.0 not installed"
foreign=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^vx_' || true)
[ -z "$foreign" ] || fail "exports more than vx_*: $foreign"

# The test sketch made programs by vitrolux_add_sketch, the core and the
# sketch built with every warning an error: bit-banged, through the SPI
# library, and with its reset forgotten.
sketch_test() {
    cat > "$tmp/sketch/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(sketches CXX)
find_package(vitrolux-sim 0.1 REQUIRED)
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Werror)
vitrolux_add_sketch(text_sketch text_sketch.ino SOURCES lib/tiny_pcd8544.cpp INCLUDES lib)
vitrolux_add_sketch(text_sketch_spi text_sketch.ino SOURCES lib/tiny_pcd8544.cpp INCLUDES lib DEFINES USE_SPI_LIBRARY)
vitrolux_add_sketch(text_sketch_no_reset text_sketch.ino SOURCES lib/tiny_pcd8544.cpp INCLUDES lib DEFINES FORGET_RESET)
vitrolux_add_sketch(text_sketch_busy text_sketch.ino SOURCES lib/tiny_pcd8544.cpp INCLUDES lib DEFINES REDRAW_IN_LOOP)
CMAKE
    cmake -S "$tmp/sketch" -B "$tmp/sketch/build" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" > /dev/null
    cmake --build "$tmp/sketch/build" > /dev/null
    local bin=$tmp/sketch/build out=$tmp/out/sketch
    mkdir -p "$out"
    "$bin/text_sketch" --pins SCLK=7,SDIN=6,DC=5,SCE=4,RES=3 --for 1s --strict --png "$out/soft.png" \
        --trace "$out/soft.vcd" --frames "$out/frames" --log > "$out/soft.txt" 2> "$out/soft.err" ||
        fail "text_sketch: exit $?: $(cat "$out/soft.err")"
    "$bin/text_sketch_spi" --pins SCLK=13,SDIN=11,DC=5,SCE=4,RES=3 --png "$out/spi.png" > "$out/spi.txt" 2>&1 ||
        fail "text_sketch_spi: exit $?"
    for run in soft spi; do
        "$python" "$src/tests/sim/python/png_pixels.py" "$out/$run.png" text-and-box || fail "sketch $run.png shows otherwise"
        grep -qx 'findings: none' "$out/$run.txt" || fail "sketch $run: $(grep finding "$out/$run.txt")"
    done
    # 504 data bytes a frame, the eight commands of begin() and display().
    grep -qx 'bytes: 512 (8 commands, 504 data), 0 cut short' "$out/soft.txt" || fail "sketch: $(grep bytes: "$out/soft.txt")"
    grep -qx 'run: 1.000000000 s simulated, the time given by --for' "$out/soft.txt" || fail "sketch: $(grep run: "$out/soft.txt")"
    grep -q ' Vop 60 (VLCD' "$out/soft.txt" || fail "sketch: the log has no Vop 60"
    grep -q '^drawn' "$out/soft.err" || fail "sketch: Serial said $(cat "$out/soft.err")"
    # One frame, listed; its picture the sketch's.
    [ "$(wc -l < "$out/frames/frames.txt")" -eq 1 ] || fail "sketch frames: $(cat "$out/frames/frames.txt")"
    "$python" "$src/tests/sim/python/png_pixels.py" "$out/frames/frame-00001.png" text-and-box || fail "sketch frame 1 shows otherwise"
    # Its trace replays to the same picture and judgement.
    "$vitrolux" replay "$out/soft.vcd" --png "$out/soft-replay.png" --strict > "$out/soft-replay.txt" ||
        fail "replay of the sketch's trace: $(grep finding "$out/soft-replay.txt")"
    cmp -s "$out/soft.png" "$out/soft-replay.png" || fail "sketch: the replay's picture differs"

    # The reset forgotten: a finding, and exit 1 under --strict only.
    local code=0
    "$bin/text_sketch_no_reset" --pins SCLK=7,SDIN=6,DC=5,SCE=4,RES=3 --strict > "$out/no-reset.txt" 2>&1 || code=$?
    [ "$code" -eq 1 ] || fail "no reset with --strict: exit $code"
    grep -q '^finding: no reset after supply-on' "$out/no-reset.txt" || fail "no reset: $(grep finding "$out/no-reset.txt")"
    grep -q '^final state: supplied, registers undefined (no reset)' "$out/no-reset.txt" || fail "no reset: $(grep state "$out/no-reset.txt")"
    "$bin/text_sketch_no_reset" --pins SCLK=7,SDIN=6,DC=5,SCE=4,RES=3 > /dev/null 2>&1 || fail "no reset without --strict: exit $?"

    # Bad options: one line, exit 2, nothing run.
    code=0
    "$bin/text_sketch" --pins SCLK=7,SDIN=6,DC=5,SCE=4 --png "$out/bad.png" > "$out/bad.txt" 2>&1 || code=$?
    [ "$code" -eq 2 ] || fail "bad --pins: exit $code"
    grep -qx -- '--pins SCLK=7,SDIN=6,DC=5,SCE=4: RES missing (SCLK, SDIN, DC, SCE and RES are needed) (see --help)' "$out/bad.txt" ||
        fail "bad --pins says: $(cat "$out/bad.txt")"
    [ ! -e "$out/bad.png" ] || fail "bad --pins wrote a picture"
    code=0
    "$bin/text_sketch" --pins SCLK=7,SDIN=6,DC=5,SCE=4,RES=3 --for soon > "$out/bad.txt" 2>&1 || code=$?
    [ "$code" -eq 2 ] && grep -q -- '--for soon: not a duration' "$out/bad.txt" || fail "bad --for: exit $code, $(cat "$out/bad.txt")"
    # SIGTERM in the middle of a long run: the sketch stops where it is,
    # the outputs up to there are written, exit 128 + 15. The signal goes
    # once setup() has drawn (Serial says so on standard error).
    "$bin/text_sketch_busy" --pins SCLK=7,SDIN=6,DC=5,SCE=4,RES=3 --for 3600s --png "$out/busy.png" \
        > "$out/busy.txt" 2> "$out/busy.err" &
    local busy=$! tries=0
    until grep -q '^drawn' "$out/busy.err" 2> /dev/null || [ $tries -ge 600 ]; do sleep 0.05; tries=$((tries + 1)); done
    kill -TERM "$busy"
    code=0
    wait "$busy" || code=$?
    [ "$code" -eq 143 ] || fail "SIGTERM: exit $code"
    grep -q '^run: .* simulated, stopped by a signal$' "$out/busy.txt" || fail "SIGTERM: $(cat "$out/busy.txt")"
    "$python" "$src/tests/sim/python/png_pixels.py" "$out/busy.png" text-and-box || fail "SIGTERM: busy.png shows otherwise"

    # A picture that cannot be written: exit 2 after the run.
    code=0
    "$bin/text_sketch" --pins SCLK=7,SDIN=6,DC=5,SCE=4,RES=3 --png "$out/no/such/folder.png" > /dev/null 2>&1 || code=$?
    [ "$code" -eq 2 ] || fail "unwritable --png: exit $code"
}

case "$mode" in
pkgconfig)
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name vitrolux-sim.pc)")
    warn="-Wall -Wextra -Wshadow -Wconversion -Werror $sanitize"
    (cd "$tmp/fourwire" && cc -std=c99 -pedantic $warn ./*.c $(pkg-config --cflags --libs vitrolux-sim) -o fourwire_test) &
    c_build=$!
    core=$(pkg-config --variable=sourcedir vitrolux-arduino)
    (cd "$tmp/arduino" && c++ -std=c++17 $warn ./*.cpp "$core"/arduino_*.cpp \
        $(pkg-config --cflags --libs vitrolux-arduino) -o arduino_test)
    wait "$c_build" || fail "the four-wire example does not build"
    export LD_LIBRARY_PATH
    LD_LIBRARY_PATH=$(pkg-config --variable=libdir vitrolux-sim)
    "$tmp/fourwire/fourwire_test" "$tmp/out"
    "$tmp/arduino/arduino_test" "$tmp/out"
    runs="fourwire fourwire-fast fourwire-low-vop uno-shiftout uno-spi fast-shiftout"
    ;;
cmake)
    cat > "$tmp/arduino/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(arduino_test CXX)
find_package(vitrolux-sim 0.1 REQUIRED)
add_executable(arduino_test arduino_test.cpp Nokia5110.cpp)
target_link_libraries(arduino_test PRIVATE vitrolux::arduino)
CMAKE
    cmake -S "$tmp/arduino" -B "$tmp/arduino/build" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" > /dev/null
    cmake --build "$tmp/arduino/build" > /dev/null
    "$tmp/arduino/build/arduino_test" "$tmp/out"
    runs="uno-shiftout uno-spi fast-shiftout"
    sketch_test
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

# Each run's picture and trace; the replay of the trace says what the
# library said: the same findings, the same picture byte for byte.
for run in $runs; do
    # What the firmware drew, pixel by pixel, read by a decoder of our own.
    case "$run" in
    fourwire*) picture=checkerboard ;;
    *) picture=frame-and-box ;;
    esac
    "$python" "$src/tests/sim/python/png_pixels.py" "$tmp/out/$run.png" "$picture" || fail "$run.png shows otherwise"
    "$vitrolux" replay "$tmp/out/$run.vcd" --png "$tmp/out/$run-replay.png" > "$tmp/out/$run-replay.txt" ||
        fail "vitrolux replay $run.vcd failed"
    # The glass judgement is a note in both.
    { grep '^finding: ' "$tmp/out/$run-replay.txt" || true; } |
        diff - "$tmp/out/$run-findings.txt" || fail "$run: the replay of the trace finds otherwise"
    cmp -s "$tmp/out/$run.png" "$tmp/out/$run-replay.png" || fail "$run: the replay's picture differs"
done
for clean in uno-shiftout uno-spi; do
    [ ! -s "$tmp/out/$clean-findings.txt" ] || fail "$clean has findings"
done
grep -q '^finding: SCLK high shorter than 100 ns' "$tmp/out/fast-shiftout-findings.txt" || fail "fast-shiftout: no clock finding"
if [ "$mode" = pkgconfig ]; then
    [ ! -s "$tmp/out/fourwire-findings.txt" ] || fail "fourwire has findings"
    grep -q '^finding: SCLK faster than 4 MHz' "$tmp/out/fourwire-fast-findings.txt" || fail "fourwire-fast: no clock finding"
fi

# sigrok-cli (installed for the tests by tools/setup.sh) reads the traces too.
if [ "$mode" = pkgconfig ]; then
    if need_tool sigrok-cli "sigrok's reading of the trace"; then
        bytes=$(sigrok-cli -i "$tmp/out/fourwire.vcd" -A spi=mosi-data \
            -P spi:clk=SCLK:mosi=SDIN:cs=SCE:cs_polarity=active-low:cpol=0:cpha=0:bitorder=msb-first |
            awk 'NR <= 8 {printf "%s ", $2}')
        [ "$bytes" = "21 C8 06 13 20 0C 80 40 " ] || fail "sigrok-cli decodes the trace as: $bytes"
    fi
fi

# u8g2's pins-and-delay callback, installed as a source, driven as u8g2
# drives it; its trace replays clean.
if [ "$mode" = pkgconfig ]; then
    cc -std=c99 -pedantic $warn "$src/tests/sim/u8x8/u8x8_port_test.c" "$(pkg-config --variable=u8x8_source vitrolux-sim)" \
        $(pkg-config --cflags --libs vitrolux-sim) -o "$tmp/u8x8_port_test" || fail "the u8x8 callback does not build"
    "$tmp/u8x8_port_test" "$tmp/out"
    "$vitrolux" replay "$tmp/out/u8x8.vcd" --strict > "$tmp/out/u8x8-replay.txt" ||
        fail "the u8x8 trace replays with: $(grep finding "$tmp/out/u8x8-replay.txt")"
fi

# The installed GoogleTest helper builds on its own against the installed
# headers and fails with the reference's fault in words.
if [ "$mode" = pkgconfig ]; then
    cat > "$tmp/golden_test.cpp" <<'CPP'
#include <vitrolux/sim_gtest.h>
#include <fstream>
TEST(Golden, Helper) {
    vx_sim* sim = vx_sim_new();
    std::ofstream(REF) << std::string(48 * 85, '.');  // no newlines: no text picture
    EXPECT_SIM_MATCHES_GOLDEN(sim, REF);
    vx_sim_free(sim);
}
CPP
    c++ -std=c++17 $warn -DREF="\"$tmp/out/ref.txt\"" "$tmp/golden_test.cpp" -o "$tmp/golden_test" \
        $(pkg-config --cflags --libs vitrolux-sim) -lgtest -lgtest_main -pthread || fail "sim_gtest.h does not build"
    if "$tmp/golden_test" > "$tmp/out/golden.txt" 2>&1; then fail "the helper passed a bad reference"; fi
    grep -q "ref.txt: line 1: more than 84 characters" "$tmp/out/golden.txt" || fail "the helper says: $(cat "$tmp/out/golden.txt")"
fi

# The installed Python module finds the installed library by itself.
if [ "$mode" = pkgconfig ]; then
    module=$(dirname "$(find "$prefix" -name vitrolux_sim.py)")
    preload=()
    [ -z "$runtime" ] || preload=(LD_PRELOAD="$runtime" ASAN_OPTIONS=detect_leaks=0)
    env -u LD_LIBRARY_PATH -u VITROLUX_SIM_LIBRARY "${preload[@]}" PYTHONPATH="$module" PYTHONDONTWRITEBYTECODE=1 "$python" -c '
import vitrolux_sim as vx
with vx.Sim() as sim:
    sim.lines(0, vx.VDD | vx.SCE)
    sim.lines(1000, vx.VDD | vx.SCE | vx.RES)
    sim.bytes(2000, 0, [0x21, 0xC8, 0x20, 0x0C])
    assert sim.registers().vop == 72 and sim.findings() == [], sim.findings()
from vitrolux_luma import LumaSerial
with vx.Sim() as sim:
    LumaSerial(sim, bus_speed_hz=4_000_000).command(0x21, 0xC8, 0x20, 0x0C)
    assert sim.registers().vop == 72 and sim.findings() == [], sim.findings()
' || fail "the installed Python module does not work"
fi
echo "install test ($mode): passed"
