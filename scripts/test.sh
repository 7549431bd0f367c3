#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the optimised build, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzer for a bounded run, and the
# 32-bit Windows build, cross-built with MinGW-w64, with its tests under Wine, and the web build
# with Emscripten, its toolkit-free tests under Node and the page walked in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

# ctest shows nothing of a test that passed; what a passed test noted of a tool outside ours
# (Wine crashing as a program ends, a browser or X server ending badly, a window manager's focus)
# is listed after each run, under the test's name.
notes_of_passed_tests() {
    local log="build/$1/Testing/Temporary/LastTest.log"
    [[ -f $log ]] || return 0
    awk -v preset="$1" '
        / Testing: / { test = $NF }
        /^note: |; Wine crashed at exit/ {
            if (!shown++) print "--- " preset ": notes of passed tests ---"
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

# The Linux builds and the cross builds for Windows and the browser run side by side, so that
# each fills the time in which the other waits (on a linker, on Wine, on a browser or a package
# build's single steps); the cross builds' output follows when both are done.
mkdir -p build
run_presets windows web >build/test-cross-builds.log 2>&1 &
cross=$!
status=0
run_presets default sanitize fuzz || status=1
wait "$cross" || status=1
cat build/test-cross-builds.log
exit "$status"
