#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Knobelwix needs, and only
# those that are missing. Usage: install-deps.sh run|package|test
set -euo pipefail

build=(cmake g++ make qt6-base-dev libgl-dev
       fonts-dejavu-core fonts-dejavu-extra fonts-liberation2)
run=(qt6-qpa-plugins)
package=(dpkg-dev file)
# dbus-x11 brings dbus-launch, which libdbus starts when there is no session bus: the
# end-to-end test of a start without one must see that nothing starts it.
test=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev python3
      xvfb xauth openbox xdotool x11-utils imagemagick dbus-x11
      desktop-file-utils appstream lintian "${package[@]}")

case "${1:-}" in
    run) wanted=("${build[@]}" "${run[@]}") ;;
    package) wanted=("${build[@]}" "${run[@]}" "${package[@]}") ;;
    test) wanted=("${build[@]}" "${run[@]}" "${test[@]}") ;;
    *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for name in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
