#!/usr/bin/env bash
# Builds the binary packages twice from the last commit, in two source folders of different
# names and lengths, time zones, umasks and locales (tests/common/build_twice.bash), the way a
# Debian builder does (dpkg-buildpackage -b, which takes SOURCE_DATE_EPOCH from
# debian/changelog), and fails unless the two builds give the same knobelwix and
# knobelwix-dbgsym packages byte for byte; diffoscope shows where they differ. Uncommitted
# changes are not part of it. Skips (77) outside a git checkout.
# Usage: build_deb_twice.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1 work=$2
source "$(dirname "${BASH_SOURCE[0]}")/../common/build_twice.bash"

find_commit
rm -rf "$work"
mkdir -p "$work"
# Each checkout lies in a folder of its own, as dpkg-buildpackage writes the packages beside it.
folders=("$work/a/knobelwix" "$work/a-second-folder-with-a-longer-name/knobelwix-$commit")

# Clones the commit into the folder of build $1 (0 or 1) and builds its binary packages there,
# in that build's surroundings. The tests at package build are left out: packaging.deb runs them.
build_packages() {
    local folder=${folders[$1]}
    clone_commit "$folder" || return 1
    (
        cd "$folder" &&
            in_surroundings "$1" env -u SOURCE_DATE_EPOCH \
                DEB_BUILD_OPTIONS="parallel=$jobs nocheck" dpkg-buildpackage -us -uc -b
    ) >"$folder.log" 2>&1
}

build_packages 0 &
first=$!
build_packages 1 &
second=$!
wait_for_both_builds "$first" "$second" "its packages"

differ=0
for name in knobelwix knobelwix-dbgsym; do
    debs=()
    for folder in "${folders[@]}"; do
        debs+=("$(ls "$(dirname "$folder")/${name}_"*.deb)")
    done
    same_in_both_builds "${debs[@]}" || differ=1
done
exit "$differ"
