#!/usr/bin/env bash
# Builds Knobelwix.exe and its ZIP twice from the last commit, in two source folders of different
# names and lengths, and fails unless the programs, their debug files and the ZIPs are the same
# byte for byte. The first build runs with SOURCE_DATE_EPOCH set to the commit's time, as a
# builder sets it; the second without, so it must take the commit's time by itself. The ZIP's
# entries and the program's PE header must carry that time. Uncommitted changes are not part of
# it. Skips (77) outside a git checkout.
# Usage: build_twice.sh SOURCE_DIR WORK_DIR OBJDUMP
set -uo pipefail
source_dir=$1 work=$2 objdump=$3
jobs=${KNOBELWIX_REPRODUCIBLE_JOBS:-$(($(nproc) / 4 > 0 ? $(nproc) / 4 : 1))}

if ! commit=$(git -C "$source_dir" rev-parse --verify --quiet HEAD); then
    echo "SKIP: $source_dir is not a git checkout"
    exit 77
fi
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")

rm -rf "$work"
mkdir -p "$work"
folders=("$work/a" "$work/a-second-source-folder-with-a-longer-name")

# Clones the commit into $1, builds the program alone (no tests, so no Wine) and packs the ZIP
# into $1.out; with $2 = "with-epoch" SOURCE_DATE_EPOCH is set.
build() {
    local folder=$1 epoch=${2:-}
    git clone --quiet --shared --no-checkout "$source_dir" "$folder" &&
        git -C "$folder" checkout --quiet --detach "$commit" || return 1
    (
        cd "$folder" || exit 1
        unset SOURCE_DATE_EPOCH
        [[ $epoch == with-epoch ]] && export SOURCE_DATE_EPOCH=$commit_time
        cmake --preset windows -DKNOBELWIX_TESTS=OFF >/dev/null &&
            cmake --build --preset windows -j "$jobs" >/dev/null &&
            cd build/windows && cpack -G ZIP -B "$folder.out" >/dev/null
    ) >"$folder.log" 2>&1
}

build "${folders[0]}" with-epoch &
first=$!
build "${folders[1]}" &
second=$!
failed=0
wait "$first" || failed=1
wait "$second" || failed=1
if ((failed)); then
    tail -n 30 "${folders[0]}.log" "${folders[1]}.log"
    echo "FAIL: a build did not give the program and its ZIP"
    exit 1
fi

status=0
for file in build/windows/Knobelwix.exe build/windows/Knobelwix.exe.debug zip; do
    if [[ $file == zip ]]; then
        pair=("${folders[0]}".out/*.zip "${folders[1]}".out/*.zip)
    else
        pair=("${folders[0]}/$file" "${folders[1]}/$file")
    fi
    if cmp --quiet "${pair[@]}"; then
        echo "both builds of $commit give the same $(basename "${pair[0]}") ($(stat -c %s "${pair[0]}") bytes)"
    else
        echo "FAIL: the two builds of $commit differ: ${pair[*]}"
        cmp --verbose "${pair[@]}" | head -n 5
        status=1
    fi
done

stamp=$("$objdump" -p "${folders[1]}/build/windows/Knobelwix.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
if [[ $(date -u -d "$stamp" +%s 2>/dev/null) != "$commit_time" ]]; then
    echo "FAIL: the PE header's time is '$stamp', not the commit's ($(date -u -d "@$commit_time"))"
    status=1
fi
python3 - "${folders[1]}".out/*.zip "$commit_time" <<'PYTHON' || status=1
import sys, time, zipfile
archive, epoch = sys.argv[1], int(sys.argv[2])
# A ZIP entry's time is a local time in two-second steps.
expected = time.localtime(epoch - epoch % 2)[:6]
wrong = [(i.filename, i.date_time) for i in zipfile.ZipFile(archive).infolist()
         if i.date_time != expected]
if wrong:
    sys.exit(f"FAIL: ZIP entries not at the commit's time {expected}: {wrong}")
PYTHON
exit "$status"
