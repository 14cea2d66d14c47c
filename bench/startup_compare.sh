#!/usr/bin/env bash
# Start-up side by side: `vitrolux --help` and `vitrolux convert` of a small
# picture (a 84 x 48 PNG to a C header), each against ImageMagick's
# `convert -version`, a program of the same kind that loads its own
# libraries and exits. Runs them in turn RUNS times (default 40) and prints
# each one's median wall time, the ratio to ImageMagick's, and the shared
# libraries each run loads. Run by hand after building (build/ by
# default); needs ImageMagick (Debian's imagemagick package: /usr/bin/convert):
#   bash bench/startup_compare.sh [RUNS] [BUILD_DIR]
# Goal: both within 3 times ImageMagick's time.
set -euo pipefail

runs=${1:-40}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build}
program="$build/vitrolux"
magick=/usr/bin/convert
[ -x "$magick" ] || { echo "needs ImageMagick's $magick (apt-get install imagemagick)" >&2; exit 2; }
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The picture: a checkerboard at the module's size, made by ImageMagick.
"$magick" -size 84x48 pattern:checkerboard "$work/small.png"

# Wall time of one run in microseconds.
once() {
    local start=$EPOCHREALTIME
    "$@" > /dev/null 2> /dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

declare -A times
names=(imagemagick help convert)
for ((i = 0; i < runs; ++i)); do
    # In turn, so that a busy moment of the machine weighs on each alike.
    times[imagemagick]+="$(once "$magick" -version) "
    times[help]+="$(once "$program" --help) "
    times[convert]+="$(once "$program" convert "$work/small.png" "$work/small.h") "
done
base=$(tr ' ' '\n' <<< "${times[imagemagick]}" | grep . | median)
printf '%-44s %8s %7s %10s\n' "command ($runs runs, median)" "ms" "ratio" "libraries"
# Every library the run loads, plugins and dlopen included.
libraries() { { LD_DEBUG=libs "$@" 2>&1 > /dev/null || true; } | grep -c 'calling init:' || true; }
for name in "${names[@]}"; do
    m=$(tr ' ' '\n' <<< "${times[$name]}" | grep . | median)
    case $name in
    imagemagick) label="convert -version (ImageMagick)"; libs=$(libraries "$magick" -version) ;;
    help) label="vitrolux --help"; libs=$(libraries "$program" --help) ;;
    convert) label="vitrolux convert small.png small.h"
             libs=$(libraries "$program" convert "$work/small.png" "$work/small.h") ;;
    esac
    awk -v l="$label" -v m="$m" -v b="$base" -v n="$libs" \
        'BEGIN {printf "%-44s %8.1f %7.2f %10d\n", l, m / 1000, m / b, n}'
done
