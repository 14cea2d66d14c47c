# Sourced by the shell tests, after their fail(). need_tool PROGRAM WHAT:
# true where PROGRAM is on PATH; where it is missing, says that WHAT goes
# unchecked, except under CI (CI=true), whose set-up installs it: there the
# test fails.
need_tool() {
    command -v "$1" > /dev/null && return 0
    [ "${CI:-}" != true ] || fail "$1 is not installed, and CI's set-up (bash tools/setup.sh test) installs it"
    echo "$1 is not installed: $2 not checked"
    return 1
}
