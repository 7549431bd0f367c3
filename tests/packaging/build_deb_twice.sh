#!/usr/bin/env bash
# Builds the package twice from the last commit, in two source folders of different names and
# lengths, the way a Debian builder does (app preset, then cpack, with SOURCE_DATE_EPOCH set from
# the commit), and fails unless the two .deb files are byte for byte the same. The second build
# packs without SOURCE_DATE_EPOCH, so it must take the commit's time for the package by itself.
# Uncommitted changes are not part of it. Skips (77) outside a git checkout.
# Usage: build_deb_twice.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1 work=$2
jobs=${KNOBELWIX_REPRODUCIBLE_JOBS:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}

if ! commit=$(git -C "$source_dir" rev-parse --verify --quiet HEAD); then
    echo "SKIP: $source_dir is not a git checkout"
    exit 77
fi
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")

rm -rf "$work"
mkdir -p "$work"
folders=("$work/a" "$work/a-second-source-folder-with-a-longer-name")

# Clones the commit into $1, builds it and packs it into $1.out; with $2 = "pack-without-epoch"
# cpack runs without SOURCE_DATE_EPOCH.
build_package() {
    local folder=$1 packing=${2:-}
    git clone --quiet --shared --no-checkout "$source_dir" "$folder" &&
        git -C "$folder" checkout --quiet --detach "$commit" || return 1
    (
        cd "$folder" || exit 1
        export SOURCE_DATE_EPOCH=$commit_time
        cmake --preset app >/dev/null &&
            cmake --build --preset app -j "$jobs" >/dev/null || exit 1
        [[ $packing == pack-without-epoch ]] && unset SOURCE_DATE_EPOCH
        cd build/app && cpack -G DEB -B "$folder.out" >/dev/null
    ) >"$folder.log" 2>&1
}

build_package "${folders[0]}" &
first=$!
build_package "${folders[1]}" pack-without-epoch &
second=$!
failed=0
wait "$first" || failed=1
wait "$second" || failed=1
if ((failed)); then
    tail -n 30 "${folders[0]}.log" "${folders[1]}.log"
    echo "FAIL: a build did not give a package"
    exit 1
fi

debs=()
for folder in "${folders[@]}"; do
    debs+=("$(ls "$folder".out/knobelwix_*.deb)")
done
if cmp --quiet "${debs[0]}" "${debs[1]}"; then
    echo "both builds of $commit give the same $(basename "${debs[0]}") ($(stat -c %s "${debs[0]}") bytes)"
    exit 0
fi

echo "FAIL: the two builds of $commit differ: ${debs[*]}"
if command -v diffoscope >/dev/null; then
    diffoscope "${debs[@]}"
else
    # Which files inside differ, so the cause can be found without diffoscope.
    for i in 0 1; do
        mkdir -p "$work/unpacked-$i"
        dpkg-deb --raw-extract "${debs[$i]}" "$work/unpacked-$i"
    done
    diff --recursive --brief "$work/unpacked-0" "$work/unpacked-1"
    cmp --verbose "${debs[@]}" | head -n 5
fi
exit 1
