#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the optimised build, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzer for a bounded run, and the
# 32-bit Windows build, cross-built with MinGW-w64, with its tests under Wine, and the web build
# with Emscripten, its toolkit-free tests under Node and the page walked in headless Chromium and
# Firefox ESR. Builds and tests run on every core, or on as many as KNOBELWIX_JOBS says; the
# package builds inside the tests then take no more than that either.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KNOBELWIX_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "KNOBELWIX_JOBS is '$jobs'; it is the number of jobs, a whole number from 1." >&2
    exit 2
fi
export KNOBELWIX_PACKAGE_JOBS=${KNOBELWIX_PACKAGE_JOBS:-$((jobs < 4 ? jobs : 4))}
export KNOBELWIX_REPRODUCIBLE_JOBS=${KNOBELWIX_REPRODUCIBLE_JOBS:-$((jobs / 4 > 0 ? jobs / 4 : 1))}
scripts/install-deps.sh test

# ctest shows nothing of a test that passed; what a passed test noted of a tool outside ours
# (Wine crashing as a program ends, a browser or X server ending badly, a window manager's focus)
# is listed after each run, under the test's name, and so is why a skipped test was skipped.
notes_of_passed_tests() {
    local log="build/$1/Testing/Temporary/LastTest.log"
    [[ -f $log ]] || return 0
    awk -v preset="$1" '
        / Testing: / { test = $NF }
        /^note: |; Wine crashed at exit|^[^ ]+: skipped: / {
            if (!shown++) print "--- " preset ": notes of passed and skipped tests ---"
            print test ": " $0
        }' "$log"
}

# Configures, builds and tests each preset of the list, one after the other; stops at the first
# that fails.
run_presets() {
    local preset
    for preset in "$@"; do
        echo "=== $preset ==="
        cmake --preset "$preset" >/dev/null &&
            cmake --build --preset "$preset" -j "$jobs" &&
            ctest --preset "$preset" -j "$jobs" || return 1
        notes_of_passed_tests "$preset"
    done
}

# The presets run in groups side by side, so that each group fills the time in which another
# waits (on a linker, on Wine, on a browser, on a package build's single steps): the optimised
# build with the fuzzer's, and the cross builds for Windows and the browser with the sanitizers'
# build, which has a group of its own where the cores allow as many jobs again. The first
# group's output comes as it runs, the others' when all are done.
groups=("default fuzz" "windows web sanitize")
(($(nproc) >= 3 * jobs)) && groups=("default fuzz" "windows web" "sanitize")
mkdir -p build
others=()
for ((group = 1; group < ${#groups[@]}; group++)); do
    # shellcheck disable=SC2086  # a group is a list of presets
    run_presets ${groups[group]} >"build/test-group-$group.log" 2>&1 &
    others+=($!)
done
status=0
# shellcheck disable=SC2086
run_presets ${groups[0]} || status=1
for ((group = 1; group < ${#groups[@]}; group++)); do
    wait "${others[group - 1]}" || status=1
    cat "build/test-group-$group.log"
done
exit "$status"
