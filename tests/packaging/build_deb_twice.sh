#!/usr/bin/env bash
# Builds the binary packages twice from the last commit, in two source folders of different
# names and lengths, the way a Debian builder does (dpkg-buildpackage -b, which takes
# SOURCE_DATE_EPOCH from debian/changelog), and fails unless the two builds give the same
# knobelwix and knobelwix-dbgsym packages byte for byte. The second build also runs with another
# umask, time zone and locale. Uncommitted changes are not part of it. Skips (77) outside a git
# checkout.
# Usage: build_deb_twice.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1 work=$2
source "$(dirname "${BASH_SOURCE[0]}")/../common/build_twice.bash"

find_commit
rm -rf "$work"
mkdir -p "$work"
# Each checkout lies in a folder of its own, as dpkg-buildpackage writes the packages beside it.
folders=("$work/a/knobelwix" "$work/a-second-folder-with-a-longer-name/knobelwix-$commit")

# Clones the commit into $1 and builds its binary packages there, with the environment given
# after it.
build_packages() {
    local folder=$1
    shift
    clone_commit "$folder" || return 1
    (
        cd "$folder" &&
            env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="parallel=$jobs" "$@" \
                dpkg-buildpackage -us -uc -b
    ) >"$folder.log" 2>&1
}

build_packages "${folders[0]}" &
first=$!
(umask 0002 && build_packages "${folders[1]}" TZ=Pacific/Chatham LC_ALL=C.UTF-8) &
second=$!
wait_for_both_builds "$first" "$second" "its packages"

differ=0
for name in knobelwix knobelwix-dbgsym; do
    debs=()
    for folder in "${folders[@]}"; do
        debs+=("$(ls "$(dirname "$folder")/${name}_"*.deb)")
    done
    same_in_both_builds "${debs[@]}" && continue
    differ=1
    if command -v diffoscope >/dev/null; then
        diffoscope "${debs[@]}"
    else
        # Which files inside differ, so the cause can be found without diffoscope.
        for i in 0 1; do
            mkdir -p "$work/unpacked-$name-$i"
            dpkg-deb --raw-extract "${debs[$i]}" "$work/unpacked-$name-$i"
        done
        diff --recursive --brief "$work/unpacked-$name-0" "$work/unpacked-$name-1"
        cmp --verbose "${debs[@]}" | head -n 5
    fi
done
exit "$differ"
