#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, then starts the program
# ("run") or runs every test ("test"). Works as root, or as a user with sudo.
set -euo pipefail

mode=${1:-run}
shift || true
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"

packages=(build-essential cmake qt6-base-dev libgl-dev libieee1284-3-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          qt6-translations-l10n pkg-config libftdi1-dev libgpiod-dev libcli11-dev
          qt6-image-formats-plugins)
[ "$mode" = test ] && packages+=(sigrok-cli valgrind)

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
    echo "usage: $0 run|test [arguments]" >&2
    exit 2
    ;;
esac
