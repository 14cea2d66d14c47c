#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, then starts the program
# ("run") or runs every test ("test"). Works as root, or as a user with sudo.
# "decoder" only copies the pcd8544 protocol decoder into the user's sigrok
# decoder folder, where PulseView and sigrok-cli find it.
set -euo pipefail

mode=${1:-run}
shift || true
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"

if [ "$mode" = decoder ]; then
    target="${XDG_DATA_HOME:-$HOME/.local/share}/libsigrokdecode/decoders/pcd8544"
    mkdir -p "$target"
    cp "$here"/decoders/pcd8544/*.py "$target"/
    echo "pcd8544 decoder installed in $target"
    exit 0
fi

packages=(build-essential cmake qt6-base-dev libgl-dev libieee1284-3-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          qt6-translations-l10n qt6-l10n-tools pkg-config libftdi1-dev libgpiod-dev libcli11-dev
          qt6-image-formats-plugins zlib1g-dev libpng-dev libsigrok-dev libsimavr-dev libelf-dev)
[ "$mode" = test ] && packages+=(sigrok-cli valgrind python3-pytest appstream file
                                 gcc-avr avr-libc binutils-avr arduino-core-avr)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
# The program alone to run it; tests and benchmarks only to test.
targets=()
[ "$mode" = run ] && targets=(--target vitrolux)
cmake --build "$build" -j "$jobs" "${targets[@]}"

case "$mode" in
run)
    exec "$build/vitrolux" "$@"
    ;;
test)
    export QT_QPA_PLATFORM=offscreen
    cd "$build"
    ctest --output-on-failure -j "$jobs" "$@"
    ;;
*)
    echo "usage: $0 run|test|decoder [arguments]" >&2
    exit 2
    ;;
esac
