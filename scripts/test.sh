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

for preset in default sanitize fuzz windows web; do
    echo "=== $preset ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
    notes_of_passed_tests "$preset"
done
