#!/usr/bin/env bash
# Installs what is missing, builds Knobelwix and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset app >/dev/null
cmake --build --preset app -j "$(nproc)"
exec build/app/Knobelwix
