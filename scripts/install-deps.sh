#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing Knobelwix needs, and only
# those that are missing. Usage: install-deps.sh run|package|windows|web|test
set -euo pipefail

# dpkg-dev gives dpkg-buildflags, which the default and app presets build with. libwayland-dev
# lets the program ask a Wayland compositor whether it draws the caption bars; libfontconfig-dev
# lets it load the font configuration while Qt starts.
build=(cmake g++ make qt6-base-dev libgl-dev dpkg-dev pkgconf libxcb1-dev libwayland-dev
       libfontconfig-dev python3 python3-pil fonts-dejavu-core fonts-dejavu-extra
       fonts-liberation2)
# qt6-translations-l10n holds Qt's own German texts (qtbase_de), which the program always loads.
run=(qt6-wayland qt6-translations-l10n)
# The Debian package is built by dpkg-buildpackage with debhelper (debian/), which also needs
# build-essential, and runs the tests that need no display: GoogleTest, and the validators and
# `file` for the install layout.
package=(build-essential dpkg-dev debhelper libgtest-dev desktop-file-utils appstream file)
# The Windows build: the MinGW-w64 cross compiler (its -win32 variant) with windres, GoogleTest's
# sources, and Wine with its 32-bit part, which needs Debian's i386 architecture, and Wine's own
# fonts ("MS Sans Serif" and the system's faces), which the window is laid out in.
windows=(g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 googletest wine wine32:i386 fonts-wine)
# The browser build: Emscripten, Pillow for the images, fontTools with Brotli to cut the fonts
# down to WOFF2, terser to minify the page's scripts, and the faces the page serves; GoogleTest's
# sources for the tests under Node,
# and Chromium and Firefox ESR, in which the browser tests walk the page headless (Firefox through
# its WebDriver BiDi WebSocket, which python3-websocket speaks).
web=(emscripten cmake make python3 python3-pil python3-fonttools python3-brotli node-terser
     fonts-dejavu-extra fonts-liberation2 googletest chromium firefox-esr python3-websocket)
# x11-xserver-utils brings xrandr, which splits Xvfb's screen into two monitors. dbus-x11 brings
# dbus-launch, which libdbus starts when there is no session bus: the end-to-end test of a start
# without one must see that nothing starts it. The screen reader's test reads the program
# through AT-SPI on a bus of its own: dbus-daemon, at-spi2-core's bus and registry, and Debian's
# Python bindings of AT-SPI. The conformance walks put texts on the clipboard and read its
# copies with xclip on X11 and wl-clipboard on Wayland. The window is also tried under the
# window managers of the common desktops besides openbox: xfwm4, metacity and KWin with its
# default decoration; and on weston, a Wayland compositor that draws no caption bars.
# diffoscope shows where two builds that should be the same differ; locales holds the German
# locale that one of the two is built in.
test=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xclip wl-clipboard
      xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick dbus-x11
      xfwm4 metacity kwin-x11 kwin-style-breeze weston
      dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
      sway wtype grim
      desktop-file-utils appstream lintian devscripts git file diffoscope-minimal locales
      "${package[@]}" "${windows[@]}"
      "${web[@]}")

case "${1:-}" in
    run) wanted=("${build[@]}" "${run[@]}") ;;
    package) wanted=("${build[@]}" "${run[@]}" "${package[@]}") ;;
    windows) wanted=(cmake make python3 python3-pil "${windows[@]}") ;;
    web) wanted=("${web[@]}") ;;
    test) wanted=("${build[@]}" "${run[@]}" "${test[@]}") ;;
    *) echo "usage: $0 run|package|windows|web|test" >&2; exit 2 ;;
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
if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
# The downloaded packages go once they are installed: for the tests they are some 2 GB, which a
# machine short of disk needs for the builds.
"${as_root[@]}" apt-get clean
