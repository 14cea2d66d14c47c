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

packages=(build-essential cmake ninja-build qt6-base-dev libgl-dev libieee1284-3-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          qt6-translations-l10n qt6-l10n-tools pkg-config libftdi1-dev libgpiod-dev libcli11-dev
          qt6-image-formats-plugins zlib1g-dev libpng-dev libsigrok-dev libsimavr-dev libelf-dev)
[ "$mode" = test ] && packages+=(sigrok-cli valgrind python3-pytest appstream file man-db python3-numpy python3-pil
                                 gcc-avr avr-libc binutils-avr arduino-core-avr)

# One query for all of them: a second start with nothing missing costs
# milliseconds, not a second.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    grep -qx "ii  $p" <<< "$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# Ninja for a new build folder; one made before keeps its generator.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
if [ "$mode" = test ]; then
    # Tests on, and the benchmarks built only to prove that they compile
    # (without optimisation, as the tests): the test run measures nothing.
    # No debug information: nothing reads it in a test run; the tests
    # compiled eight files to a unit, the commands' option parsing
    # unoptimised.
    cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DVITROLUX_BUILD_TESTS=ON -DVITROLUX_BENCH_CHECK_ONLY=ON -DVITROLUX_DEBUG_INFO=OFF \
          -DVITROLUX_UNITY_TESTS=ON -DVITROLUX_COMMANDS_UNOPTIMISED=ON > /dev/null
elif [ ${#generator[@]} -gt 0 ]; then
    # Once; after that the build reruns CMake by itself when a CMakeLists.txt
    # changed, and Ninja sees that nothing else did in a few milliseconds.
    cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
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
    # A run that finds no test has failed, not passed.
    ctest --output-on-failure --no-tests=error -j "$jobs" "$@"
    ;;
*)
    echo "usage: $0 run|test|decoder [arguments]" >&2
    exit 2
    ;;
esac
