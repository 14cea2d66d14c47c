#!/usr/bin/env bash
# Replay speed side by side, on one capture of the fastest scroll (our own
# line trace): `vitrolux replay` from the file, from a pipe on standard
# input and with its log, sigrok-cli's SPI decoder and our pcd8544 decoder
# for sigrok, each with every annotation row. Prints wall time and peak
# memory of each, and the replay's peak memory on a capture a tenth as long
# (streaming keeps it flat). Run by hand after building (build/ by default):
#   bash bench/replay_compare.sh [SECONDS] [BUILD_DIR]
# Goals: replay of 60 s (about 200 MB) under 10 s and 100 MB, the same peak
# memory whatever the length and whether from a file or a pipe; replay at
# least 50 times faster than the SPI decoder; pcd8544 no slower than SPI.
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
capture="$work/scroll.vcd"

"$build/bench/make_scroll_capture" "$capture" "$seconds"
echo "capture: $seconds s of the fastest scroll, $(($(stat -c %s "$capture") / 1000000)) MB"

measure() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null
    read -r wall kb < "$work/time"
    printf '%-28s %8.2f s %8d MB\n' "$name" "$wall" $((kb / 1024))
    echo "$wall" > "$work/$name.s"
}

measure replay "$build/vitrolux" replay "$capture"
measure replay-pipe bash -c '"$0" replay - < <(cat "$1")' "$build/vitrolux" "$capture"
measure replay-log "$build/vitrolux" replay "$capture" --log
short="$work/short.vcd"
"$build/bench/make_scroll_capture" "$short" "$(awk -v s="$seconds" 'BEGIN { print (s >= 10 ? int(s / 10) : 1) }')"
measure replay-tenth "$build/vitrolux" replay "$short"
rm -f "$short"
if command -v sigrok-cli > /dev/null; then
    measure sigrok-spi sigrok-cli -i "$capture" -I vcd \
        -P spi:clk=SCLK:mosi=SDIN:cs=SCE:cs_polarity=active-low:cpol=0:cpha=0:bitorder=msb-first
    SIGROKDECODE_DIR="$here/decoders" measure sigrok-pcd8544 sigrok-cli -i "$capture" -I vcd \
        -P pcd8544:sclk=SCLK:sdin=SDIN:sce=SCE:dc=DC:res=RES
    awk -v r="$(cat "$work/replay.s")" -v s="$(cat "$work/sigrok-spi.s")" -v p="$(cat "$work/sigrok-pcd8544.s")" \
        'BEGIN { printf "replay %.1fx faster than the SPI decoder; pcd8544 %.2fx the SPI decoder'"'"'s time\n", s / (r > 0 ? r : 0.01), p / s }'
else
    echo "sigrok-cli is not installed: only the replay was timed"
fi
