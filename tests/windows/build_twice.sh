#!/usr/bin/env bash
# Builds Knobelwix.exe and its ZIP twice from the last commit, in two source folders of different
# names and lengths, time zones, umasks and locales (tests/common/build_twice.bash), and fails
# unless the programs, their debug files and the ZIPs are the same byte for byte; diffoscope
# shows where they differ. The first build runs with SOURCE_DATE_EPOCH set to the commit's time,
# as a builder sets it; the second without, so it must take the commit's time by itself. The
# ZIP's entries and the program's PE header must carry that time. Uncommitted changes are not
# part of it. Skips (77) outside a git checkout.
# Usage: build_twice.sh SOURCE_DIR WORK_DIR OBJDUMP
set -uo pipefail
source_dir=$1 work=$2 objdump=$3
folders=("$work/a" "$work/a-second-source-folder-with-a-longer-name")
source "$(dirname "${BASH_SOURCE[0]}")/../common/build_twice.bash"

find_commit
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")

rm -rf "$work"
mkdir -p "$work"

# Clones the commit into the folder of build $1 (0 or 1), builds the program alone (no tests, so
# no Wine) in that build's surroundings and packs the ZIP into the folder's name plus ".out";
# the first build with SOURCE_DATE_EPOCH set.
build() {
    local folder=${folders[$1]}
    clone_commit "$folder" || return 1
    local epoch=(-u SOURCE_DATE_EPOCH)
    (($1 == 0)) && epoch=(SOURCE_DATE_EPOCH="$commit_time")
    (
        cd "$folder" &&
            in_surroundings "$1" env "${epoch[@]}" bash -c '
                cmake --preset windows -DKNOBELWIX_TESTS=OFF >/dev/null &&
                    cmake --build --preset windows -j "$1" >/dev/null &&
                    cd build/windows && cpack -G ZIP -B "$2" >/dev/null' build "$jobs" "$folder.out"
    ) >"$folder.log" 2>&1
}

build 0 &
first=$!
build 1 &
second=$!
wait_for_both_builds "$first" "$second" "the program and its ZIP"

status=0
for file in build/windows/Knobelwix.exe build/windows/Knobelwix.exe.debug zip; do
    if [[ $file == zip ]]; then
        pair=("${folders[0]}".out/*.zip "${folders[1]}".out/*.zip)
    else
        pair=("${folders[0]}/$file" "${folders[1]}/$file")
    fi
    same_in_both_builds "${pair[@]}" || status=1
done

stamp=$("$objdump" -p "${folders[1]}/build/windows/Knobelwix.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
if [[ $(date -u -d "$stamp" +%s 2>/dev/null) != "$commit_time" ]]; then
    echo "FAIL: the PE header's time is '$stamp', not the commit's ($(date -u -d "@$commit_time"))"
    status=1
fi
python3 - "${folders[1]}".out/*.zip "$commit_time" <<'PYTHON' || status=1
import sys, time, zipfile
archive, epoch = sys.argv[1], int(sys.argv[2])
# A ZIP entry's time is a time of day in two-second steps, UTC's whatever the builder's zone.
expected = time.gmtime(epoch - epoch % 2)[:6]
wrong = [(i.filename, i.date_time) for i in zipfile.ZipFile(archive).infolist()
         if i.date_time != expected]
if wrong:
    sys.exit(f"FAIL: ZIP entries not at the commit's time {expected}: {wrong}")
PYTHON
exit "$status"
