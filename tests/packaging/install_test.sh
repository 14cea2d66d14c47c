#!/bin/bash
# cmake --install puts the program and what a user expects beside it in
# place, under a prefix of /usr in a folder of our own; the manual page
# holds every command's help, and bash completion offers the commands,
# options and values.
set -u
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/../support/needs_tool.sh"

DESTDIR=$root cmake --install "$build" --prefix /usr > "$root.log" 2>&1 || { cat "$root.log"; fail "install"; }
rm -f "$root.log"
for f in bin/vitrolux share/man/man1/vitrolux.1.gz share/bash-completion/completions/vitrolux \
         share/applications/org.vitrolux.Vitrolux.desktop \
         share/icons/hicolor/scalable/apps/org.vitrolux.Vitrolux.svg \
         share/metainfo/org.vitrolux.Vitrolux.metainfo.xml share/libsigrokdecode/decoders/pcd8544/pd.py \
         share/libsigrokdecode/decoders/pcd8544/__init__.py lib/udev/rules.d/60-vitrolux-ftdi.rules \
         lib/udev/rules.d/60-vitrolux-gpio-spi.rules share/doc/vitrolux/copyright; do
    [[ -f $root/usr/$f ]] || fail "missing /usr/$f"
done
# The licence, stated where Debian and AppStream read it.
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/vitrolux/copyright" || fail "the copyright file names no GPL-3.0-or-later"
metainfo=$root/usr/share/metainfo/org.vitrolux.Vitrolux.metainfo.xml
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metadata names no licence"
grep -q "<release version=\"$(sed -n 's/^project(vitrolux VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")\"" "$metainfo" ||
    fail "the metadata's releases do not name this version"
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$metainfo" > "$root.log" 2>&1 || { cat "$root.log"; fail "appstreamcli rejects the metadata"; }
    rm -f "$root.log"
elif [[ ${CI:-} == true ]]; then
    fail "appstreamcli is missing (Debian's appstream)"
else
    echo "appstreamcli not installed: the metadata not validated"
fi

program=$root/usr/bin/vitrolux
"$program" --version | grep -q '^vitrolux ' || fail "the installed program does not start"
# The window's module where the installed program looks for it: with no
# display the window gets as far as saying so.
compgen -G "$root/usr/lib*/vitrolux/vitrolux-window.so" > /dev/null ||
    compgen -G "$root/usr/lib/*/vitrolux/vitrolux-window.so" > /dev/null || fail "the window's module is not installed"
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
[[ $said == "vitrolux: no display: "* ]] || fail "the installed program's window: $said"

# The manual page: each command's help, word for word.
page=$(gzip -dc "$root/usr/share/man/man1/vitrolux.1.gz")
for command in convert send replay; do
    grep -q "^\.SH \"VITROLUX $command\"" <<< "$page" || fail "no section for $command"
done
grep -q 'Usage: vitrolux convert \[OPTIONS\]' <<< "$page" || fail "convert's help is not in the page"
if need_tool man "the manual page's warnings"; then
    warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/vitrolux.1.gz" 2>&1 > /dev/null)
    [[ -z $warnings ]] || fail "man says: $warnings"
fi

# Completion, with the installed program first on PATH.
complete_words() {
    PATH=$root/usr/bin:$PATH bash -c '
        source "$0"
        COMP_WORDS=("${@}")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _vitrolux
        echo "${COMPREPLY[*]}"' "$root/usr/share/bash-completion/completions/vitrolux" "$@"
}
check() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [[ " $got " == *" $want "* ]] || fail "completing '$*' gives '$got', not $want"
}
check convert vitrolux co
check replay vitrolux re
check --in-layout vitrolux convert a.h b.bin --in
check rows-msb vitrolux convert a.h b.bin --layout rows
check atkinson vitrolux send a.png --dither a
check 270 vitrolux convert a.png b.h --rotate 2
check virtual vitrolux send a.ima --lpt1 v
check --strict vitrolux replay t.vcd --st
check insensitive vitrolux convert a.png b.png --glass ins
check --version vitrolux --ver
echo "installed: $(cd "$root" && find . -type f | wc -l) files"
