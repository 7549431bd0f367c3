#!/usr/bin/env bash
# Builds the source and binary packages the way Debian does, with dpkg-buildpackage from a clean
# checkout of the working tree (its uncommitted changes to tracked files included), and checks
# what comes out: the tests that ran at package build, the control fields, the files against
# expected_files.txt, the stripped program with its -dbgsym package, the protections Debian's
# build flags give, and lintian --pedantic on the .changes, which names the .dsc and both .deb
# files: any error or warning fails.
# Skips (77) outside a git checkout.
# Usage: build_and_lint_deb.sh SOURCE_DIR WORK_DIR VERSION
set -uo pipefail
source_dir=$1 work=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
jobs=${KNOBELWIX_PACKAGE_JOBS:-4}
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The working tree as a commit of its own (or HEAD when it is clean), cloned into a fresh folder:
# nothing from an earlier build or an untracked file gets into the package.
commit=$(git -C "$source_dir" stash create 2>/dev/null) &&
    commit=${commit:-$(git -C "$source_dir" rev-parse --verify --quiet HEAD)}
if [[ -z $commit ]]; then
    echo "SKIP: $source_dir is not a git checkout"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
checkout=$work/knobelwix
git clone --quiet --shared --no-checkout "$source_dir" "$checkout" &&
    git -C "$checkout" checkout --quiet --detach "$commit" || exit 1

# dpkg-buildpackage takes SOURCE_DATE_EPOCH from debian/changelog when it is not set.
if ! (cd "$checkout" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="parallel=$jobs" \
    dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "FAIL: dpkg-buildpackage did not build the packages (log: $work/build.log)"
    exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/knobelwix_${version}_$arch.deb
dbgsym=$work/knobelwix-dbgsym_${version}_$arch.deb
changes=$work/knobelwix_${version}_$arch.changes
for made in "$deb" "$dbgsym" "$changes" "$work/knobelwix_$version.dsc"; do
    [[ -f $made ]] || { ls "$work"; echo "FAIL: no $(basename "$made")"; exit 1; }
done
echo "built" $(cd "$work" && ls -- *.deb *.dsc)
# dh_auto_test ran the tests that need no display, and all of them passed.
tests_line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/build.log")
[[ $tests_line == "100% tests passed, 0 tests failed out of "* ]] ||
    fail "the tests at package build did not run or did not pass: '${tests_line:-no ctest summary}'"
echo "at package build: $tests_line"

field() { dpkg-deb --field "$deb" "$1"; }

# Field, then the pattern its value must match.
fields=(
    "Package|^knobelwix$"
    "Version|^$version$"
    "Architecture|^$arch$"
    "Section|^games$"
    "Priority|^optional$"
    "Maintainer|^Knobelwix-Team <knobelwix@example\.org>$"
    # Computed from the executable by dpkg-shlibdeps (libqt6gui6 brings Qt's X11 plugin), next
    # to what is loaded at run time: Qt's German texts and the fonts the layouts are drawn with.
    "Depends|(^|, )libqt6widgets6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libqt6gui6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libc6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )qt6-translations-l10n(,|$)"
    "Depends|(^|, )fonts-dejavu-extra(,|$)"
    "Depends|(^|, )fonts-liberation2(,|$)"
    # Without the Wayland plugin the program runs through XWayland.
    "Recommends|^qt6-wayland$"
)
for entry in "${fields[@]}"; do
    IFS='|' read -r name pattern <<<"$entry"
    value=$(field "$name")
    [[ $value =~ $pattern ]] || fail "$name is '$value', expected /$pattern/"
done
[[ $(field Depends) != *qt6-wayland* ]] || fail "qt6-wayland is a dependency, not a recommendation"
# It holds only the VNC and touch-screen plugins, and pulls in Qt's network library.
[[ $(field Depends) != *qt6-qpa-plugins* ]] || fail "the package depends on qt6-qpa-plugins"

# A short description line and an extended one below it.
description=$(field Description)
summary=${description%%$'\n'*}
[[ $summary == *"Was mache ich?" && ${#summary} -le 80 ]] ||
    fail "the description's first line is '$summary'"
[[ $description == *$'\n'* ]] || fail "the description has no long text"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
while IFS='|' read -r path _ packed; do
    [[ -z $path || $path == '#'* ]] && continue
    # A game's programs are in /usr/games.
    path=${path/#BINDIR\//games/}
    grep -qxF "./usr/${packed:-$path}" <<<"$contents" || fail "the package lacks /usr/${packed:-$path}"
done <"$here/expected_files.txt"

# Every file belongs to root, as dpkg installs them.
owners=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print $2, $6 }')
[[ -z $owners ]] || fail "files not owned by root/root: $owners"

root=$work/root
dpkg-deb --extract "$deb" "$root"
dpkg-deb --extract "$dbgsym" "$root-dbgsym"
# Unpacked, the metainfo must find its desktop entry and icons where the package puts them.
appstreamcli validate-tree --no-net "$root" ||
    fail "the unpacked tree's metainfo, desktop entry and icons do not fit together"

program=$root/usr/games/Knobelwix
bash "$here/check_no_runpath.sh" "$program" || fail "the packed program searches its own library paths"
bash "$here/check_hardening.sh" "$program" "$checkout"/obj-*/compile_commands.json ||
    fail "the packed program lacks protections that Debian's build flags give"
# Stripped, with the compiler's notes gone; its debug information is in the -dbgsym package,
# under the build id the program carries.
sections=$(readelf --section-headers --wide "$program")
for section in .comment .debug_info .symtab; do
    ! grep -qF " $section " <<<"$sections" || fail "the packed program still has $section"
done
build_id=$(readelf --notes "$program" | sed -n 's/^ *Build ID: *//p')
debug_file=$root-dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
if [[ -z $build_id || ! -f $debug_file ]]; then
    fail "the -dbgsym package has no debug information for build id '$build_id'"
elif ! readelf --section-headers --wide "$debug_file" | grep -qF " .debug_info "; then
    fail "the -dbgsym package's $(basename "$debug_file") holds no debug information"
fi

# lintian on everything the build made. As root it warns on its own that it should not run as
# root and goes on (CI runs as root); that line is no finding about the package.
lintian_log=$work/lintian.log
lintian --pedantic --display-info --tag-display-limit 0 --fail-on error,warning "$changes" \
    >"$lintian_log" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$lintian_log"
((lintian_status == 0)) || fail "lintian reports errors or warnings (exit status $lintian_status)"

if ((failures > 0)); then
    echo "$failures problem(s) with the package built in $work"
    exit 1
fi
echo "$(basename "$deb") and its -dbgsym package are complete, and lintian --pedantic passes them"
