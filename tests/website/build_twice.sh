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

start_work
build_preset_twice web no-epoch "the site and its ZIP"

status=0
same_in_both_builds "${folders[0]}/build/web/site" "${folders[1]}/build/web/site" || status=1
same_in_both_builds "${folders[0]}".out/*.zip "${folders[1]}".out/*.zip || status=1

zip_entries_at_commit_time "${folders[1]}".out/*.zip || status=1
"$python" - "${folders[1]}/build/web/site/fonts" "$commit_time" <<'PYTHON' || status=1
import pathlib, sys
from fontTools.misc.timeTools import epoch_diff
from fontTools.ttLib import TTFont
fonts, epoch = pathlib.Path(sys.argv[1]), int(sys.argv[2])
failed = False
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
