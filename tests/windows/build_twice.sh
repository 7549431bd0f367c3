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
folders=("$work/a" "$work/a-second-source-folder-with-a-longer-name")
source "$(dirname "${BASH_SOURCE[0]}")/../common/build_twice.bash"

find_commit
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")

rm -rf "$work"
mkdir -p "$work"

# Clones the commit into $1, builds the program alone (no tests, so no Wine) and packs the ZIP
# into $1.out; with $2 = "with-epoch" SOURCE_DATE_EPOCH is set.
build() {
    local folder=$1 epoch=${2:-}
    clone_commit "$folder" || return 1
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
wait_for_both_builds "$first" "$second" "the program and its ZIP"

status=0
for file in build/windows/Knobelwix.exe build/windows/Knobelwix.exe.debug zip; do
    if [[ $file == zip ]]; then
        pair=("${folders[0]}".out/*.zip "${folders[1]}".out/*.zip)
    else
        pair=("${folders[0]}/$file" "${folders[1]}/$file")
    fi
    if ! same_in_both_builds "${pair[@]}"; then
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
