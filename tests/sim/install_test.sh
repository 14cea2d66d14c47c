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
trap 'echo "install test ($mode): command failed at line $LINENO" >&2' ERR

for part in sim sim-dev python; do
    cmake --install "$build" --prefix "$prefix" --component "$part" > /dev/null
done
cp -r "$src/examples/fourwire" "$src/examples/arduino" "$tmp/"
mkdir "$tmp/out"

# Only the C interface leaves the library.
lib=$(find "$prefix" -name 'libvitrolux-sim.so.0' | head -n 1)
[ -n "$lib" ] || fail "libvitrolux-sim.so.0 not installed"
foreign=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^vx_' || true)
[ -z "$foreign" ] || fail "exports more than vx_*: $foreign"

case "$mode" in
pkgconfig)
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name vitrolux-sim.pc)")
    warn="-Wall -Wextra -Wshadow -Wconversion -Werror $sanitize"
    (cd "$tmp/fourwire" && cc -std=c99 -pedantic $warn ./*.c $(pkg-config --cflags --libs vitrolux-sim) -o fourwire_test) &
    c_build=$!
    (cd "$tmp/arduino" && c++ -std=c++17 $warn -I. ./*.cpp $(pkg-config --cflags --libs vitrolux-sim) -o arduino_test)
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
add_executable(arduino_test arduino_test.cpp Nokia5110.cpp vitrolux_board.cpp)
target_compile_features(arduino_test PRIVATE cxx_std_17)
target_link_libraries(arduino_test PRIVATE vitrolux::sim)
CMAKE
    cmake -S "$tmp/arduino" -B "$tmp/arduino/build" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" > /dev/null
    cmake --build "$tmp/arduino/build" > /dev/null
    "$tmp/arduino/build/arduino_test" "$tmp/out"
    runs="uno-shiftout uno-spi fast-shiftout"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

# Each run's picture and trace; the replay of the trace says what the
# library said: the same findings, the same picture byte for byte.
for run in $runs; do
    head -c 8 "$tmp/out/$run.png" | cmp -s - <(printf '\x89PNG\r\n\x1a\n') || fail "$run.png is no PNG"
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

# sigrok-cli (installed for the tests by tools/setup.sh) reads the traces too.
if [ "$mode" = pkgconfig ]; then
    if command -v sigrok-cli > /dev/null; then
        bytes=$(sigrok-cli -i "$tmp/out/fourwire.vcd" -A spi=mosi-data \
            -P spi:clk=SCLK:mosi=SDIN:cs=SCE:cs_polarity=active-low:cpol=0:cpha=0:bitorder=msb-first |
            awk 'NR <= 8 {printf "%s ", $2}')
        [ "$bytes" = "21 C8 06 13 20 0C 80 40 " ] || fail "sigrok-cli decodes the trace as: $bytes"
    else
        echo "sigrok-cli not installed: its reading of the trace not checked"
    fi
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
' || fail "the installed Python module does not work"
fi
echo "install test ($mode): passed"
