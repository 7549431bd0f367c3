#!/usr/bin/env bash
# Checks that none of the given ELF files carries an RPATH or RUNPATH: the loader then searches
# the system's library paths only, never the program's own folder, a folder beside it or (for
# an empty entry) the current folder, where anyone may have planted a library.
# Usage: check_no_runpath.sh ELF...
set -uo pipefail
failures=0
for elf in "$@"; do
    if ! dynamic=$(readelf --dynamic "$elf" 2>&1); then
        echo "FAIL: readelf cannot read $elf: $dynamic"
        failures=$((failures + 1))
        continue
    fi
    paths=$(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic")
    if [[ -n $paths ]]; then
        echo "FAIL: $elf searches its own library paths:"
        echo "$paths"
        failures=$((failures + 1))
    else
        echo "$elf: no RPATH or RUNPATH"
    fi
done
((failures == 0))
