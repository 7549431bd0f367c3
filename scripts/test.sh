#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the optimised build, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzer for a bounded run, and the
# 32-bit Windows build, cross-built with MinGW-w64, with its tests under Wine, and the web build
# with Emscripten, its toolkit-free tests under Node and the page walked in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

for preset in default sanitize fuzz windows web; do
    echo "=== $preset ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
