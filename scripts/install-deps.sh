#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Knobelwix needs, and only
# those that are missing. Usage: install-deps.sh run|test
set -euo pipefail

build=(cmake g++ make qt6-base-dev qt6-tools-dev libqt6opengl6-dev libgl-dev
       fonts-dejavu-core fonts-dejavu-extra fonts-liberation2)
run=(qt6-qpa-plugins)
test=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
      xvfb xauth openbox xdotool x11-utils imagemagick
      desktop-file-utils appstream lintian dpkg-dev file)

case "${1:-}" in
    run) wanted=("${build[@]}" "${run[@]}") ;;
    test) wanted=("${build[@]}" "${run[@]}" "${test[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
