#!/usr/bin/env bash
# Cross-builds the resource check with MinGW-w64 and runs it under Wine: Windows must find the
# icon, the glyph bitmaps, the version information and the manifest that Knobelwix.rc names.
# Without the cross compiler it is skipped (exit 77); without Wine only the build is checked.
# Usage: check_resources.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 version=$2

if ! command -v i686-w64-mingw32-g++ >/dev/null || ! command -v i686-w64-mingw32-windres >/dev/null
then
    echo "SKIP: no MinGW-w64 cross compiler for i686 (g++-mingw-w64-i686)"
    exit 77
fi
cmake -S "$here" -B "$build" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86 \
    -DCMAKE_CXX_COMPILER=i686-w64-mingw32-g++ -DCMAKE_RC_COMPILER=i686-w64-mingw32-windres \
    -DCMAKE_BUILD_TYPE=Release -DKNOBELWIX_VERSION="$version" >/dev/null
cmake --build "$build"

if ! command -v wine >/dev/null; then
    echo "built; not run: no Wine"
    exit 0
fi
# A Wine prefix of its own, kept in the build folder: made once, with no offer to install
# Mono or Gecko, and no window needed.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine "$build/check_resources.exe"
