#!/usr/bin/env bash
# Builds the .deb with CPack from the build tree, checks its control fields and contents, and
# runs lintian on it. Fails on any lintian error; warnings are printed for the log. The packed
# program must not carry a RUNPATH, and with HARDENED given (a tree built with Debian's build
# flags) it must pass hardening-check.
# Usage: build_and_lint_deb.sh CPACK BUILD_DIR OUT_DIR VERSION [HARDENED]
set -uo pipefail
cpack=$1 build=$2 out=$3 version=$4 hardened=${5:-}
here=$(dirname "$0")
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack did not build the package"
    exit 1
fi

shopt -s nullglob
packages=("$out"/knobelwix_"$version"_*.deb)
if ((${#packages[@]} != 1)); then
    cat "$out/cpack.log"
    echo "FAIL: expected one knobelwix_${version}_<arch>.deb in $out, found: ${packages[*]:-none}"
    exit 1
fi
deb=${packages[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }

# Field, then the pattern its value must match.
fields=(
    "Package|^knobelwix$"
    "Version|^$version$"
    "Architecture|^$(dpkg --print-architecture)$"
    "Section|^misc$"
    "Priority|^optional$"
    "Maintainer|^Knobelwix-Team <knobelwix@example\.org>$"
    # Computed from the executable by dpkg-shlibdeps, next to what is loaded at run time.
    "Depends|(^|, )libqt6widgets6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )libc6 \(>= [^)]+\)(,|$)"
    "Depends|(^|, )qt6-qpa-plugins(,|$)"
    "Depends|(^|, )qt6-wayland(,|$)"
    "Depends|(^|, )fonts-dejavu-extra(,|$)"
    "Depends|(^|, )fonts-liberation2(,|$)"
)
for entry in "${fields[@]}"; do
    IFS='|' read -r name pattern <<<"$entry"
    value=$(field "$name")
    [[ $value =~ $pattern ]] || fail "$name is '$value', expected /$pattern/"
done

# A short description line and an extended one below it.
description=$(field Description)
summary=${description%%$'\n'*}
[[ $summary == *"Was mache ich?" && ${#summary} -le 80 ]] ||
    fail "the description's first line is '$summary'"
[[ $description == *$'\n'* ]] || fail "the description has no long text"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
while IFS='|' read -r path _; do
    [[ -z $path || $path == '#'* ]] && continue
    grep -qxF "./usr/$path" <<<"$contents" || fail "the package lacks /usr/$path"
done <"$here/expected_files.txt"

# Unpacked, the metainfo must find its desktop entry and icons where the package puts them.
rm -rf "$out/root"
dpkg-deb --extract "$deb" "$out/root"
appstreamcli validate-tree --no-net "$out/root" ||
    fail "the unpacked tree's metainfo, desktop entry and icons do not fit together"

bash "$here/check_no_runpath.sh" "$out/root/usr/bin/Knobelwix" ||
    fail "the packed program searches its own library paths"
if [[ $hardened == HARDENED ]]; then
    bash "$here/check_hardening.sh" "$out/root/usr/bin/Knobelwix" "$build/compile_commands.json" ||
        fail "the packed program lacks protections that Debian's build flags give"
fi

# Every file belongs to root, as dpkg installs them.
owners=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print $2, $6 }')
[[ -z $owners ]] || fail "files not owned by root/root: $owners"

# Only errors are fatal; warnings and infos are printed for the log. (As root, lintian warns
# that it should not run as root and goes on: CI runs as root.)
lintian_log=$out/lintian.log
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1
lintian_status=$?
cat "$lintian_log"
if ((lintian_status != 0)) || grep -q '^E: ' "$lintian_log"; then
    fail "lintian reports errors (exit status $lintian_status)"
fi

if ((failures > 0)); then
    echo "$failures problem(s) with $(basename "$deb")"
    exit 1
fi
echo "$(basename "$deb") is complete and lintian reports no errors"
