#!/usr/bin/env bash
# Installs the built tree into a fresh staging directory the way a packager does: DESTDIR plus
# a prefix that is not the default, so that any rule ignoring either shows up in the layout.
# Usage: install_to_stage.sh CMAKE BUILD_DIR STAGE_DIR PREFIX
set -euo pipefail
cmake=$1 build=$2 stage=$3 prefix=$4

rm -rf "$stage"
mkdir -p "$stage"
DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix"
