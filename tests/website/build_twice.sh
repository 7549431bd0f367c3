#!/usr/bin/env bash
# Builds the web site and its ZIP twice from the last commit, in two source folders of different
# names and lengths, time zones, umasks and locales (tests/common/build_twice.bash), and fails
# unless every file of the two sites and the two ZIPs are the same byte for byte; diffoscope
# shows where they differ. The ZIP's entries and the fonts' headers must carry the commit's time.
# Uncommitted changes are not part of it. Skips (77) outside a git checkout.
# Usage: build_twice.sh SOURCE_DIR WORK_DIR PYTHON (one with fontTools)
set -uo pipefail
source_dir=$1 work=$2 python=$3
folders=("$work/a" "$work/a-second-source-folder-with-a-longer-name")
source "$(dirname "${BASH_SOURCE[0]}")/../common/build_twice.bash"

find_commit
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")

rm -rf "$work"
mkdir -p "$work"

# Clones the commit into the folder of build $1 (0 or 1), builds the site alone (no tests) in
# that build's surroundings and packs the ZIP into the folder's name plus ".out".
build() {
    local folder=${folders[$1]}
    clone_commit "$folder" || return 1
    (
        cd "$folder" &&
            in_surroundings "$1" env -u SOURCE_DATE_EPOCH bash -c '
                cmake --preset web -DKNOBELWIX_TESTS=OFF >/dev/null &&
                    cmake --build --preset web -j "$1" >/dev/null &&
                    cd build/web && cpack -G ZIP -B "$2" >/dev/null' build "$jobs" "$folder.out"
    ) >"$folder.log" 2>&1
}

build 0 &
first=$!
build 1 &
second=$!
wait_for_both_builds "$first" "$second" "the site and its ZIP"

status=0
same_in_both_builds "${folders[0]}/build/web/site" "${folders[1]}/build/web/site" || status=1
same_in_both_builds "${folders[0]}".out/*.zip "${folders[1]}".out/*.zip || status=1

"$python" - "${folders[1]}".out/*.zip "${folders[1]}/build/web/site/fonts" "$commit_time" \
    <<'PYTHON' || status=1
import pathlib, sys, time, zipfile
from fontTools.misc.timeTools import epoch_diff
from fontTools.ttLib import TTFont
archive, fonts, epoch = sys.argv[1], pathlib.Path(sys.argv[2]), int(sys.argv[3])
failed = False
# A ZIP entry's time is a time of day in two-second steps, UTC's whatever the builder's zone.
expected = time.gmtime(epoch - epoch % 2)[:6]
wrong = [(i.filename, i.date_time) for i in zipfile.ZipFile(archive).infolist()
         if i.date_time != expected]
if wrong:
    print(f"FAIL: ZIP entries not at the commit's time {expected}: {wrong}")
    failed = True
# A font's header counts its seconds from 1904.
woff2 = sorted(fonts.glob("*.woff2"))
if not woff2:
    print(f"FAIL: no fonts in {fonts}")
    failed = True
for font in woff2:
    modified = TTFont(font)["head"].modified + epoch_diff
    if modified != epoch:
        print(f"FAIL: {font.name} was modified at {modified}, not at the commit's time {epoch}")
        failed = True
sys.exit(failed)
PYTHON
exit "$status"
