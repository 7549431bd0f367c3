#!/usr/bin/env bash
# Installs what is missing, builds Knobelwix and starts it. The build folder is configured only
# when it does not exist yet, and the build is quiet: one line while it runs, its whole log only
# when it fails. A second run with nothing changed starts the program at once.
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display the window cannot open; say so before installing and building anything.
# A platform chosen in QT_QPA_PLATFORM (offscreen, for one) is the caller's own choice.
wayland_socket=${WAYLAND_DISPLAY:-wayland-0}
[[ $wayland_socket == /* ]] || wayland_socket=${XDG_RUNTIME_DIR:-/nonexistent}/$wayland_socket
if [[ -z ${DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} && ! -S $wayland_socket ]]; then
    cat >&2 <<'MESSAGE'
Knobelwix shows a window and needs a display for it, but this shell has none: DISPLAY is not
set and there is no Wayland socket (WAYLAND_DISPLAY in XDG_RUNTIME_DIR). Run this script in a
terminal on a desktop (X11 or Wayland), or on a virtual X display of its own (package xvfb),
where the window is not seen:

    xvfb-run -a bash scripts/run.sh
MESSAGE
    exit 1
fi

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
