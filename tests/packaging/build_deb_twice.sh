#!/usr/bin/env bash
# Builds the binary packages a second time, from the commit that packaging.deb built them from
# (its checkout in FIRST_WORK_DIR), in another folder of another name and length, time zone,
# umask and locale (tests/common/build_twice.bash), the way a Debian builder does
# (dpkg-buildpackage -b, which takes SOURCE_DATE_EPOCH from debian/changelog), and fails unless
# the two builds give the same knobelwix and knobelwix-dbgsym packages byte for byte; diffoscope
# shows where they differ. packaging.deb builds in the test run's own surroundings, this build
# in the second of build_twice.bash's. Skips (77) when packaging.deb skipped.
# Usage: build_deb_twice.sh FIRST_WORK_DIR WORK_DIR
set -uo pipefail
first=$1 work=$2
source_dir=$first/knobelwix
source "$(dirname "${BASH_SOURCE[0]}")/../common/build_twice.bash"

if [[ ! -d $source_dir ]]; then
    echo "SKIP: packaging.deb built no packages in $first"
    exit 77
fi
start_work
# The checkout lies in a folder of its own, as dpkg-buildpackage writes the packages beside it.
# The tests at package build are left out (nocheck): packaging.deb runs them.
folders=("$source_dir" "$work/a-second-folder-with-a-longer-name/knobelwix-$commit")
clone_commit "${folders[1]}" || exit 1
if ! (cd "${folders[1]}" &&
    in_surroundings 1 env -u SOURCE_DATE_EPOCH \
        DEB_BUILD_OPTIONS="parallel=${KNOBELWIX_PACKAGE_JOBS:-4} nocheck" \
        dpkg-buildpackage -us -uc -b) >"${folders[1]}.log" 2>&1; then
    tail -n 30 "${folders[1]}.log"
    echo "FAIL: the second build did not give its packages"
    exit 1
fi

differ=0
for name in knobelwix knobelwix-dbgsym; do
    debs=()
    for folder in "${folders[@]}"; do
        debs+=("$(ls "$(dirname "$folder")/${name}_"*.deb)")
    done
    same_in_both_builds "${debs[@]}" || differ=1
done
exit "$differ"
