#!/bin/bash
# cpack -G DEB splits the build as Debian splits a program with a library:
# the program, the library, its development files and the Python module,
# each with what belongs to it, its section and its dependencies; lintian,
# where installed, finds no error or warning beyond the initial upload's.
set -u
build=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/vx_deb.XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }

deb() { ls "$out"/"$1"_*.deb 2> /dev/null | head -n 1; }
field() { dpkg-deb -f "$1" "$2"; }
files() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
has() { grep -qx -- "$2" <<< "$1" || fail "$3 lacks $2"; }
lacks() { ! grep -q -- "$2" <<< "$1" || fail "$3 carries $2"; }

program=$(deb vitrolux); lib=$(deb libvitrolux-sim0); dev=$(deb libvitrolux-sim-dev)
python=$(deb python3-vitrolux-sim)
for p in "$program" "$lib" "$dev" "$python"; do [[ -n $p ]] || fail "a package is missing: $(ls "$out")"; done

listing=$(files "$program")
has "$listing" /usr/bin/vitrolux vitrolux
grep -Eq '^/usr/lib/(.*/)?vitrolux/vitrolux-window\.so$' <<< "$listing" || fail "vitrolux lacks the window's module"
has "$listing" /usr/share/metainfo/org.vitrolux.Vitrolux.metainfo.xml vitrolux
has "$listing" /usr/share/doc/vitrolux/copyright vitrolux
lacks "$listing" libvitrolux-sim vitrolux
lacks "$listing" vitrolux_sim.py vitrolux
[[ $(field "$program" Section) == electronics ]] || fail "vitrolux's section"

listing=$(files "$lib")
grep -Eq '^/usr/lib/(.*/)?libvitrolux-sim\.so\.0\.' <<< "$listing" || fail "libvitrolux-sim0 lacks the library"
lacks "$listing" '\.h$' libvitrolux-sim0
lacks "$listing" 'libvitrolux-sim\.so$' libvitrolux-sim0
has "$listing" /usr/share/doc/libvitrolux-sim0/copyright libvitrolux-sim0
[[ $(field "$lib" Section) == libs ]] || fail "libvitrolux-sim0's section"
dpkg-deb --ctrl-tarfile "$lib" | tar -xOf - ./shlibs | grep -qx 'libvitrolux-sim 0 libvitrolux-sim0 (>= [0-9.]*)' ||
    fail "libvitrolux-sim0's shlibs entry"
dpkg-deb --ctrl-tarfile "$lib" | tar -xOf - ./triggers | grep -qx 'activate-noawait ldconfig' ||
    fail "libvitrolux-sim0 does not trigger ldconfig"

listing=$(files "$dev")
has "$listing" /usr/include/vitrolux/sim.h libvitrolux-sim-dev
has "$listing" /usr/include/vitrolux/sim_gtest.h libvitrolux-sim-dev
grep -Eq '^/usr/lib/(.*/)?libvitrolux-sim\.so$' <<< "$listing" || fail "libvitrolux-sim-dev lacks the link to the library"
grep -Eq '^/usr/lib/(.*/)?pkgconfig/vitrolux-sim\.pc$' <<< "$listing" || fail "libvitrolux-sim-dev lacks the .pc file"
grep -Eq '^/usr/lib/(.*/)?cmake/vitrolux-sim/vitrolux-sim-config\.cmake$' <<< "$listing" ||
    fail "libvitrolux-sim-dev lacks the CMake package"
has "$listing" /usr/include/vitrolux/arduino/Arduino.h libvitrolux-sim-dev
has "$listing" /usr/share/vitrolux-sim/arduino/sketch_main.cpp libvitrolux-sim-dev
has "$listing" /usr/include/vitrolux/u8x8_vitrolux.h libvitrolux-sim-dev
has "$listing" /usr/share/vitrolux-sim/u8x8/u8x8_vitrolux.c libvitrolux-sim-dev
grep -Eq '^/usr/lib/(.*/)?cmake/vitrolux-sim/vitrolux-sketch\.cmake$' <<< "$listing" ||
    fail "libvitrolux-sim-dev lacks vitrolux_add_sketch"
grep -Eq '^/usr/lib/(.*/)?pkgconfig/vitrolux-arduino\.pc$' <<< "$listing" || fail "libvitrolux-sim-dev lacks vitrolux-arduino.pc"
[[ $(field "$dev" Depends) == "libvitrolux-sim0 (= $(field "$lib" Version))" ]] || fail "libvitrolux-sim-dev's Depends"

listing=$(files "$python")
has "$listing" /usr/lib/python3/dist-packages/vitrolux_sim.py python3-vitrolux-sim
has "$listing" /usr/lib/python3/dist-packages/vitrolux_luma.py python3-vitrolux-sim
[[ $(field "$python" Architecture) == all ]] || fail "python3-vitrolux-sim's architecture"
grep -q 'libvitrolux-sim0' <<< "$(field "$python" Depends)" || fail "python3-vitrolux-sim does not need the library"

if command -v lintian > /dev/null; then
    # The one tag left is for the Debian archive only: a first upload
    # closes no bug.
    report=$(lintian --no-tag-display-limit "$program" "$lib" "$dev" "$python" 2>&1 |
             grep -E '^(E|W):' | grep -v 'initial-upload-closes-no-bugs')
    [[ -z $report ]] || fail "lintian says: $report"
else
    echo "lintian not installed: the packages are not linted"
fi
echo "packages: $(cd "$out" && ls ./*.deb | xargs -n1 basename | tr '\n' ' ')"
