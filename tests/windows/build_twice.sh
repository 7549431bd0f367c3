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

start_work
build_preset_twice windows epoch "the program and its ZIP"

status=0
for file in build/windows/Knobelwix.exe build/windows/Knobelwix.exe.debug; do
    same_in_both_builds "${folders[0]}/$file" "${folders[1]}/$file" || status=1
done
same_in_both_builds "${folders[0]}".out/*.zip "${folders[1]}".out/*.zip || status=1

stamp=$("$objdump" -p "${folders[1]}/build/windows/Knobelwix.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
if [[ $(date -u -d "$stamp" +%s 2>/dev/null) != "$commit_time" ]]; then
    echo "FAIL: the PE header's time is '$stamp', not the commit's ($(date -u -d "@$commit_time"))"
    status=1
fi
zip_entries_at_commit_time "${folders[1]}".out/*.zip || status=1
exit "$status"
