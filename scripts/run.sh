#!/usr/bin/env bash
# Installs what is missing, builds Knobelwix and starts it. The build folder is configured only
# when it does not exist yet, and the build is quiet: one line while it runs, its whole log only
# when it fails. A second run with nothing changed starts the program at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
build=build/app
log=$build/run-build.log
if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "Configuring Knobelwix in $build ..."
    mkdir -p "$build"
    if ! cmake --preset app >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
fi
echo "Building Knobelwix ..."
if ! cmake --build --preset app -j "$(nproc)" >"$log" 2>&1; then
    cat "$log"
    echo "The build failed; its log is above and in $log." >&2
    exit 1
fi
exec "$build/Knobelwix"
